/*
 * Opens its own X connection, makes a 1×1 window and claims PRIMARY and CLIPBOARD for it, then
 * only drains and counts SelectionRequest events and never sends anything back, so each requester
 * waits until it gives up. When the connection fails, holds_ stays false and the count stays 0.
 */
#include "SilentSelectionOwner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

SilentSelectionOwner::SilentSelectionOwner(const std::string& display)
    : connection_(XOpenDisplay(display.c_str()), XCloseDisplay)
{
    Display* connection = connection_.get();
    if (!connection)
        return;
    const Window window = XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 1, 1, 0, 0, 0);
    holds_ = true;
    for (const Atom selection : {XA_PRIMARY, XInternAtom(connection, "CLIPBOARD", False)}) {
        XSetSelectionOwner(connection, selection, window, CurrentTime);
        // XSetSelectionOwner reports no failure, so ownership is confirmed by asking the server.
        // holds_ ends true only if both claims took.
        holds_ = holds_ && XGetSelectionOwner(connection, selection) == window;
    }
}

int SilentSelectionOwner::TakeRequestCount()
{
    Display* connection = connection_.get();
    if (!connection)
        return 0;
    XSync(connection, False);
    int count = 0;
    while (XPending(connection) > 0) {
        XEvent event;
        XNextEvent(connection, &event);
        if (event.type == SelectionRequest)
            ++count;
    }
    return count;
}
