/*
 * Acts as a separate X client: opens its own connection, lists the root window's direct children
 * and destroys the first whose name equals the title. Returns false when the display cannot be
 * opened, the tree cannot be read or no child matches.
 */
#include "XWindowDestroyer.h"

#include <X11/Xlib.h>

#include <memory>

bool DestroyTopLevelWindow(const std::string& display, const std::string& title)
{
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(display.c_str()), XCloseDisplay);
    if (!connection)
        return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(connection.get(), DefaultRootWindow(connection.get()), &root, &parent, &children, &count))
        return false;
    const std::unique_ptr<Window, int (*)(void*)> heldChildren(children, XFree);
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        if (!XFetchName(connection.get(), children[i], &name) || !name)
            continue;
        const bool match = title == name;
        XFree(name);
        if (match) {
            XDestroyWindow(connection.get(), children[i]);
            // XSync makes the server carry out the destroy before the connection closes on return.
            XSync(connection.get(), False);
            return true;
        }
    }
    return false;
}
