#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace tb {

class QtFormView;

// Said in the body of a window that has no disc to show, not only in its title: what is wrong
// and how to go on, with a button that asks for a disc folder. It lies in the middle of the
// window, below "?", and takes the keyboard first.
class NoDiscNotice : public QWidget {
public:
    NoDiscNotice(QtFormView& view, std::function<void()> openFolder);

    static QString message();
    QPushButton* button() const { return button_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QtFormView& view_;
    QLabel* label_;
    QPushButton* button_;
};

} // namespace tb
