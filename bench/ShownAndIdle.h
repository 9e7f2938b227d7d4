#pragma once

class QWidget;

// The start-up benchmark's sign that a process is ready: once the window has been painted and the
// events queued until then have run, the line "ready" goes to standard output and the application quits.
void SignalWhenShownAndIdle(QWidget& window);
