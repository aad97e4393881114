#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace tb::bench {

// Ends the event loop once the watched window has painted for the first time. The quit is
// queued, so the paint that triggers it reaches the screen before the loop returns. The probe
// and the reference both use this, so they stop at the same point.
class FirstPaintQuit : public QObject {
public:
    explicit FirstPaintQuit(QObject* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool quitting_ = false;
};

} // namespace tb::bench
