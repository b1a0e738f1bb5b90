// close_window.cpp: asks a window to close as a window manager's close button does, with a
// WM_DELETE_WINDOW message; the end-to-end tests run without a window manager. With --destroy
// it destroys the window instead, as any other program on the display may.
// Usage: close_window [--destroy] WINDOW_ID
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    bool destroy = argc == 3 && std::string(argv[1]) == "--destroy";
    if (argc != 2 && !destroy) {
        fprintf(stderr, "usage: close_window [--destroy] WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "close_window: cannot open the display\n");
        return 1;
    }
    Window window = strtoul(argv[argc - 1], nullptr, 0);
    if (destroy) {
        XDestroyWindow(display, window);
        XSync(display, False);
        XCloseDisplay(display);
        return 0;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
