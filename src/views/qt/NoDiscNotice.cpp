/*
 * Lays a message and a button over the form view and keeps them centred in it. The constructor
 * builds both, starts watching the view's events, then places and shows the notice; after that,
 * each resize of the view places it again.
 */
#include "NoDiscNotice.h"

#include "QtFormView.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace tb {
namespace {

// Room left free above the notice for "?", and around it.
constexpr int TopPixels = 24;
constexpr int MarginPixels = 8;

} // namespace

NoDiscNotice::NoDiscNotice(QtFormView& view, std::function<void()> openFolder)
    : QWidget(&view), view_(view), label_(new QLabel(message().replace(". ", ".\n"), this)),
      button_(new QPushButton(QStringLiteral("Open a Disc Folder\u2026"), this)) {
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    button_->setAutoDefault(false);
    button_->setAccessibleDescription(message());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    // openFolder must hold a callable, since calling an empty std::function throws.
    connect(button_, &QPushButton::clicked, this, [open = std::move(openFolder)] { open(); });
    view.installEventFilter(this);
    view.addKeyboardStop(button_);
    place();
    show();
    raise();
    button_->setFocus(Qt::OtherFocusReason);
}

QString NoDiscNotice::message() {
    return QStringLiteral("No Tunebank disc here. Insert a disc, or open a disc folder");
}

bool NoDiscNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Resize) {
        place();
    }
    // The base returns false, so the view still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void NoDiscNotice::place() {
    const QRect body = view_.rect().adjusted(MarginPixels, TopPixels, -MarginPixels, -MarginPixels);
    // Three quarters of the body, or the size hint if wider, but never past the body: a body of
    // 400 and a hint of 250 give 300.
    const int width = std::min(body.width(), std::max(sizeHint().width(), body.width() * 3 / 4));
    // The label wraps, so height depends on width; a layout without that dependence returns -1,
    // and the size hint serves instead.
    const int wrapped = layout()->heightForWidth(width);
    const int height = std::min(body.height(), wrapped > 0 ? wrapped : sizeHint().height());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(width, height), body));
}

} // namespace tb
