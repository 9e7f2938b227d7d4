/*
 * Detects a window's first paint with an event filter, then posts a zero-delay callback that
 * writes "ready" to standard output and quits. The filter is parented to the window, so it is
 * deleted with it.
 */
#include "ShownAndIdle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // painted_ makes later paints post nothing.
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Posted now, it runs after the paint and whatever was queued before it.
            QTimer::singleShot(0, this, [] {
                constexpr char ready[] = "ready\n";
                // A short write ends the run with status 1.
                if (write(STDOUT_FILENO, ready, sizeof ready - 1) != sizeof ready - 1)
                    QCoreApplication::exit(1);
                else
                    QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

} // namespace

void SignalWhenShownAndIdle(QWidget& window)
{
    window.installEventFilter(new FirstPaintWatcher(&window));
}
