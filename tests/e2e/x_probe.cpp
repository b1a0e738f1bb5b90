// x_probe.cpp: what the end-to-end tests ask of the X server beside the game: the colour of one
// pixel of a window, the keyboard's repeat set as a desktop's settings would set it, and the
// client that owns a window killed, as xkill does, another program's window to take the focus
// from the game's, and a window maximized as its window manager's button does.
// Usage: x_probe pixel WINDOW_ID X Y   (prints "R G B", 0 to 255 each; WINDOW_ID root: the screen)
//        x_probe repeat DELAY_MS INTERVAL_MS
//        x_probe kill WINDOW_ID
//        x_probe window NAME   (a 200 x 150 window of that name, open until the probe is ended)
//        x_probe maximize WINDOW_ID
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The share of a colour channel that the mask holds, as 0 to 255.
static unsigned channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return unsigned(((pixel >> shift) & mask) * 255 / mask);
}

int main(int argc, char** argv)
{
    std::string verb = argc > 1 ? argv[1] : "";
    if (!((verb == "pixel" && argc == 5) || (verb == "repeat" && argc == 4) ||
          ((verb == "kill" || verb == "window" || verb == "maximize") && argc == 3))) {
        fprintf(stderr, "usage: x_probe pixel WINDOW_ID X Y | x_probe repeat DELAY_MS INTERVAL_MS | "
                        "x_probe kill WINDOW_ID | x_probe window NAME | "
                        "x_probe maximize WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "x_probe: cannot open the display\n");
        return 1;
    }
    int status = 0;
    if (verb == "window") {
        Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 150, 0,
                                            0, WhitePixel(display, DefaultScreen(display)));
        XStoreName(display, window, argv[2]);
        XSelectInput(display, window, ExposureMask);
        XMapWindow(display, window);
        for (XEvent event;;)
            XNextEvent(display, &event);
    }
    if (verb == "maximize") {
        // Asked of the window manager, as a program asks it (EWMH's _NET_WM_STATE).
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = strtoul(argv[2], nullptr, 0);
        event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // add
        event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        event.xclient.data.l[3] = 2;  // as the user asked, through a pager or a button
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(display, False);
    } else if (verb == "kill") {
        // The server closes the connection of the window's client at once.
        XKillClient(display, strtoul(argv[2], nullptr, 0));
        XSync(display, False);
    } else if (verb == "repeat") {
        XAutoRepeatOn(display);
        if (!XkbSetAutoRepeatRate(display, XkbUseCoreKbd, unsigned(atoi(argv[2])),
                                  unsigned(atoi(argv[3])))) {
            fprintf(stderr, "x_probe: the server keeps its key repeat\n");
            status = 1;
        }
        XSync(display, False);
    } else {
        Window window = std::string(argv[2]) == "root" ? DefaultRootWindow(display)
                                                       : strtoul(argv[2], nullptr, 0);
        XImage* image = XGetImage(display, window, atoi(argv[3]), atoi(argv[4]), 1, 1, AllPlanes,
                                  ZPixmap);
        if (!image) {
            fprintf(stderr, "x_probe: no such pixel\n");
            status = 1;
        } else {
            unsigned long pixel = XGetPixel(image, 0, 0);
            printf("%u %u %u\n", channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                   channel(pixel, image->blue_mask));
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return status;
}
