#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <ctime>

namespace tb::bench {

// Ends the event loop once the watched window has painted for the first time. The quit is
// queued, so the paint that triggers it reaches the screen before the loop returns. The probe
// and the reference both use this, so they stop at the same point. It also prints when the
// paint came, on the system's monotonic clock, so that pair-runs.py can tell the wait for the
// window apart from the time it takes to exit.
class FirstPaintQuit : public QObject {
public:
    explicit FirstPaintQuit(QObject* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                        now.tv_nsec);
            std::fflush(stdout);
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool quitting_ = false;
};

} // namespace tb::bench
