// window_place.cpp: the window's place on the X screen, kept across full-screen. Classic SDL 1.2
// leaves full-screen with the window in the screen's top-left corner, where it placed the
// full-screen window, and sdl12-compat does the same under a window manager.
#include "window_place.h"

#include "desktop.h"

#if KORVAN_DESKTOP
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

static int noted;          // a place is noted
static int noted_x, noted_y;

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
#endif

void note_window_place()
{
#if KORVAN_DESKTOP
    Window window;
    Display* display = game_window(&window);
    noted = display && place_on_screen(display, window, &noted_x, &noted_y);
#endif
}

void put_window_back()
{
#if KORVAN_DESKTOP
    Window window;
    Display* display = noted ? game_window(&window) : NULL;
    noted = 0;
    int x, y;
    if (!display || !place_on_screen(display, window, &x, &y) || (x == noted_x && y == noted_y))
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
