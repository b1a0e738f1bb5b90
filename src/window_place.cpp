// window_place.cpp: the window's place on the X screen, kept across full-screen. Classic SDL 1.2
// leaves full-screen with the window in the screen's top-left corner, where it placed the
// full-screen window, and sdl12-compat does the same under a window manager; both leave a
// maximized window no longer maximized.
#include "window_place.h"

#include "desktop.h"

#if KORVAN_DESKTOP
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>

static int noted;          // a place is noted
static int noted_x, noted_y;
static int noted_maximized; // the window manager had the window maximized, both ways

// The X connection and the window that the window manager frames; NULL on no X window.
static Display* game_window(Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return NULL;
    // sdl12-compat names no window of the manager's apart from the game's own.
    *window = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
    return info.info.x11.display;
}

// The window's top-left corner on the screen, its frame left out: 1 when known.
static int place_on_screen(Display* display, Window window, int* x, int* y)
{
    XWindowAttributes attributes;
    Window child;
    return XGetWindowAttributes(display, window, &attributes) &&
           XTranslateCoordinates(display, window, attributes.root, 0, 0, x, y, &child);
}

// 1 when the window manager says the window is maximized, in height and width.
static int is_maximized(Display* display, Window window)
{
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom high = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    Atom wide = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &left, &data) != Success || !data)
        return 0;
    int found = 0;
    if (format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; i++)
            found |= (atoms[i] == high ? 1 : 0) | (atoms[i] == wide ? 2 : 0);
    }
    XFree(data);
    return found == 3;
}

// Asks the window manager to maximize the window again, as its own maximize button does.
static void maximize(Display* display, Window window)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1; // asked by the program itself
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}
#endif

void note_window_place()
{
#if KORVAN_DESKTOP
    Window window;
    Display* display = game_window(&window);
    noted = display && place_on_screen(display, window, &noted_x, &noted_y);
    noted_maximized = noted && is_maximized(display, window);
#endif
}

void put_window_back()
{
#if KORVAN_DESKTOP
    Window window;
    Display* display = noted ? game_window(&window) : NULL;
    noted = 0;
    if (!display)
        return;
    // A maximized window is maximized again: the window manager places it.
    if (noted_maximized) {
        if (!is_maximized(display, window))
            maximize(display, window);
        XFlush(display);
        return;
    }
    int x, y;
    if (!place_on_screen(display, window, &x, &y) || (x == noted_x && y == noted_y))
        return;
    // Static gravity: the place asked is the window's own, not its frame's, which a window
    // manager may still be drawing again around the window, and without one there is none.
    XSizeHints* hints = XAllocSizeHints();
    long given = 0;
    if (hints) {
        XGetWMNormalHints(display, window, hints, &given);
        hints->flags |= PWinGravity;
        hints->win_gravity = StaticGravity;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    XMoveWindow(display, window, noted_x, noted_y);
    XFlush(display);
#endif
}
