// platform.cpp: joystick presses as they come, and desktop keys turned into the same button numbers.
#include "platform.h"

#if KORVAN_KEYBOARD
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstring>
#include <sys/select.h>
#endif

int keyboard_on = KORVAN_KEYBOARD;

const char* const launcher_directory = "/usr/gp2x";
const char* const launcher_path = "/usr/gp2x/gp2xmenu";

static int key_button(SDLKey key)
{
    switch (key) {
    case SDLK_UP: return GP2X_BUTTON_UP;
    case SDLK_LEFT: return GP2X_BUTTON_LEFT;
    case SDLK_DOWN: return GP2X_BUTTON_DOWN;
    case SDLK_RIGHT: return GP2X_BUTTON_RIGHT;
    case SDLK_ESCAPE: return GP2X_BUTTON_START;
    case SDLK_RETURN: return GP2X_BUTTON_B;
    case SDLK_n: return GP2X_BUTTON_Y;
    case SDLK_SPACE: return GP2X_BUTTON_CLICK;
    case SDLK_BACKSPACE: return GP2X_BUTTON_L;
    case SDLK_h: return GP2X_BUTTON_R;
    default: return GP2X_BUTTON_NONE;
    }
}

int pressed_button(const SDL_Event* event)
{
    if (event->type == SDL_JOYBUTTONDOWN)
        return event->jbutton.button;
    if (event->type == SDL_KEYDOWN && keyboard_on)
        return key_button(event->key.keysym.sym);
    return -1;
}

#if KORVAN_KEYBOARD
// The X connection that the window's events come on, and the window itself; NULL without one
// (SDL's dummy driver).
static Display* window_display(Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return NULL;
    if (window)
        *window = info.info.x11.wmwindow;
    return info.info.x11.display;
}

// The handler found before the game's: Xlib's own, which prints the error and ends the program.
static XErrorHandler earlier_handler;

// Once another program has destroyed the window, every request about it fails; such a failure
// must not end the game with an X error on the way out. Anything else goes to the earlier handler.
static int on_x_error(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;
    return earlier_handler ? earlier_handler(display, error) : 0;
}

// Asked when the window has been hidden: 1 when it no longer exists.
static int window_is_gone()
{
    Window window;
    Display* display = window_display(&window);
    XWindowAttributes attributes;
    return display && !XGetWindowAttributes(display, window, &attributes);
}
#endif

void watch_window()
{
#if KORVAN_KEYBOARD
    XErrorHandler before = XSetErrorHandler(on_x_error);
    if (before != on_x_error)
        earlier_handler = before;
#endif
}

void forget_held_keys()
{
#if KORVAN_KEYBOARD
    int count = 0;
    Uint8* held = SDL_GetKeyState(&count);
    memset(held, 0, count);
#endif
}

int asks_to_quit(const SDL_Event* event)
{
    if (!keyboard_on)
        return 0;
    if (event->type == SDL_QUIT)
        return 1;
#if KORVAN_KEYBOARD
    // Destroyed by another program, the window is first unmapped, which SDL reports as the game
    // losing its window; an iconified window is still there.
    if (event->type == SDL_ACTIVEEVENT && !event->active.gain &&
        (event->active.state & SDL_APPACTIVE))
        return window_is_gone();
#endif
    return 0;
}

int wait_for_event(SDL_Event* event)
{
#if KORVAN_KEYBOARD
    // SDL 1.2's own wait looks at the queue every 10 ms. On X the game instead sleeps until its
    // connection has something to read. A joystick's presses are only seen by polling, so with
    // one plugged in, and with SDL's dummy driver, SDL's wait stays.
    Display* display = window_display(NULL);
    if (display && SDL_NumJoysticks() == 0) {
        int connection = ConnectionNumber(display);
        // Ctrl+C and SIGTERM reach SDL's handler, which queues a quit event, only while the
        // game sleeps, so that none comes between the last look at the queue and the sleep.
        sigset_t quit_signals, others;
        sigemptyset(&quit_signals);
        sigaddset(&quit_signals, SIGINT);
        sigaddset(&quit_signals, SIGTERM);
        sigprocmask(SIG_BLOCK, &quit_signals, &others);
        int taken;
        for (;;) {
            SDL_PumpEvents();
            taken = SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_ALLEVENTS);
            if (taken != 0)
                break;
            // Events that Xlib has already read from the connection wake no sleep: SDL's next
            // pump takes them.
            if (XEventsQueued(display, QueuedAfterFlush) > 0)
                continue;
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(connection, &readable);
            pselect(connection + 1, &readable, NULL, NULL, NULL, &others);
        }
        sigprocmask(SIG_SETMASK, &others, NULL);
        return taken > 0;
    }
#endif
    return SDL_WaitEvent(event);
}
