#pragma once

// The menu's window on the folder the program is in. When that folder holds no disc the window
// says so in its body and asks for a disc folder; the folder chosen becomes the current
// directory and a new window, its logic started afresh there, takes the old one's place.

#include "frmMP3.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace tb {

class NoDiscNotice;
class QtFormView;

class MenuWindow {
public:
    struct Services {
        FileSystem& fs;
        Launcher& launcher;
        PictureLoader& pictures;
        Reporter report;
        QIcon icon;
        // Asks the user for a folder over the window; empty when the user cancels.
        std::function<std::string(QWidget& window)> chooseFolder;
        // Makes the folder the current directory; false (and said why) when it cannot.
        std::function<bool(const std::string& folder)> enterFolder;
        // Called with each window before it loads.
        std::function<void(QWidget& window)> beforeLoad;
    };

    explicit MenuWindow(Services services);
    ~MenuWindow();
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    // Makes the window in the current directory and loads it.
    void open();
    // What the notice's button does: asks for a folder and opens the window there.
    void openChosenFolder();

    frmMP3& window() const { return *window_; }
    QtFormView& view() const { return *view_; }
    // The notice of a window without a disc; null while there is a disc.
    NoDiscNotice* notice() const { return notice_; }

private:
    void openAt(std::optional<QPoint> at);

    Services services_;
    std::unique_ptr<frmMP3> window_;
    std::unique_ptr<QtFormView> view_;
    NoDiscNotice* notice_ = nullptr; // the view's child
    // Carries the queued reopening, which ends with this object.
    QObject context_;
};

} // namespace tb
