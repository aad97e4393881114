#pragma once

// The Qt view of the forms engine: one top-level widget for the form and one child widget per
// control, made when the control is first shown. It keeps every widget in step with its object
// (FormObserver) and turns Qt's mouse, key and focus events into the engine's events. While an
// event handler of the logic runs, the changes it makes are collected and applied once it returns,
// so a handler that fills a list with 100,000 lines costs one update of the widget.

#include "ControlWidget.h"
#include "forms/Form.h"

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace tb {

class ListBox;
class TextBox;

class QtFormView : public QWidget, public FormObserver {
public:
    explicit QtFormView(Form& form, QWidget* parent = nullptr);
    ~QtFormView() override;

    Form& form() const { return form_; }
    // Raises the form's load event, as one event.
    void load();
    // The widget that draws a control; null while the control has never been shown.
    const QWidget* widgetOf(const Control& control) const;
    // The widget that draws a control, made now (hidden, like its control) if it has never been
    // shown; null for a control of another form.
    QWidget* ensureWidget(const Control& control);
    // A pixel rectangle for a rectangle in twips.
    static QRect toPixels(double left, double top, double width, double height);

    // From the control widgets.
    void mousePressed(Control& control, QWidget* source, QMouseEvent* event);
    void mouseReleased(Control& control, QWidget* source, QMouseEvent* event);
    void mouseDoubleClicked(Control& control, QWidget* source, QMouseEvent* event);
    void keyPressed(Control& control, QKeyEvent* event);
    void focusEntered(Control& control);
    void textEdited(TextBox& box, const std::string& text);
    void listIndexChosen(ListBox& list, int index);
    // True while the view itself is changing widgets; widget signals then are not the user's.
    bool applying() const { return applying_ > 0; }

    // Runs one event of the engine; the widgets catch up when the outermost one returns.
    void runEvent(const std::function<void()>& event);

    // The character code a key press types, as the engine's KeyPress passes it; none for keys
    // that type nothing.
    static std::optional<int> keyAscii(const QKeyEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void formChanged(Form& form, Property p) override;
    void controlChanged(Control& control, Property p) override;

    void applyForm(Property p);
    void applyControl(ControlWidget& cw, Property p);
    void updateAccessibleName(ControlWidget& cw);
    void flush();
    void syncFocus();
    void applyWindowFlags();
    QSize clientSize() const;
    std::unique_ptr<ControlWidget> makeWidget(Control& control);
    // Makes the widget of the control at index i in its place of stacking and focus order,
    // in step with every property.
    ControlWidget& createWidget(std::size_t i);
    void updateTabOrder();
    ControlWidget* madeWidget(const Control& control) const;

    struct Press {
        Control* control = nullptr; // null for the form itself
        int button = 0;
        bool doubleClick = false;
    };

    Form& form_;
    // In the form's creation order; null for a control not shown yet.
    std::vector<std::unique_ptr<ControlWidget>> widgets_;
    std::unordered_map<const Control*, std::size_t> indexOf_;
    std::vector<std::uint32_t> pending_;
    std::uint32_t formPending_ = 0;
    bool anyPending_ = false;
    int eventDepth_ = 0;
    int applying_ = 0;
    std::optional<Press> press_;
};

} // namespace tb
