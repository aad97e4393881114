#include "MenuWindow.h"

#include "DiscSearch.h"
#include "views/qt/NoDiscNotice.h"
#include "views/qt/QtFormView.h"

#include <QPoint>

namespace tb {

MenuWindow::MenuWindow(Services services) : services_(std::move(services)) {
}

MenuWindow::~MenuWindow() {
    view_.reset(); // it observes the window
}

void MenuWindow::open() {
    openAt(std::nullopt);
}

void MenuWindow::openAt(std::optional<QPoint> at) {
    window_ = std::make_unique<frmMP3>(services_.fs, services_.launcher, services_.pictures,
                                       services_.report);
    view_ = std::make_unique<QtFormView>(*window_);
    view_->setWindowIcon(services_.icon);
    view_->setFitToScreen(true);
    if (at) {
        view_->move(*at);
    }
    if (services_.beforeLoad) {
        services_.beforeLoad(*view_);
    }
    view_->load();
    if (!holdsCatalogue(services_.fs, services_.fs.currentDirectory())) {
        notice_ = new NoDiscNotice(*view_, [this] { openChosenFolder(); });
    }
}

void MenuWindow::openChosenFolder() {
    const std::string folder = services_.chooseFolder(*view_);
    if (folder.empty() || !services_.enterFolder(folder)) {
        return;
    }
    // The button that asked belongs to the old window: the new one is made once its click is
    // over, in the old one's place.
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            const QPoint at = view_->pos();
            notice_ = nullptr;
            view_.reset();
            window_.reset();
            openAt(at);
        },
        Qt::QueuedConnection);
}

} // namespace tb
