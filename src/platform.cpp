// platform.cpp: joystick presses as they come, and desktop keys turned into the same button numbers.
#include "platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#if KORVAN_KEYBOARD
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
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

#if KORVAN_KEYBOARD
static void no_display(const char* why)
{
    fprintf(stderr,
            "Korvan: %s: Korvan opens a window and needs a desktop session; to run it on a virtual "
            "screen: xvfb-run -s '-screen 0 800x600x24' korvan\n",
            why);
    exit(1);
}

static int is_set(const char* name)
{
    const char* value = getenv(name);
    return value && value[0];
}
#endif

void check_display()
{
#if KORVAN_KEYBOARD
    if (is_set("SDL_VIDEODRIVER"))
        return;
    // sdl12-compat (version 1.2.50 and later) opens its window on Wayland too.
    if (!is_set("DISPLAY")) {
        if (is_set("WAYLAND_DISPLAY") && SDL_Linked_Version()->patch >= 50)
            return;
        no_display("no display (DISPLAY is not set)");
    }
    // One that cannot be reached would send SDL on to its text drivers.
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        char why[200];
        snprintf(why, sizeof why, "cannot open the display %.120s", getenv("DISPLAY"));
        no_display(why);
    }
    XCloseDisplay(display);
#endif
}

#if KORVAN_KEYBOARD
// SDL 1.2 keeps at most 128 events and drops any that come while its queue is full, and its X
// pump moves all that the X connection holds in one go: a few hundred keys sent while the game
// is busy would push presses out. On X every event goes instead to this queue of the game's own,
// in order, and the readers take them from here; SDL pumps again only once it is empty.
enum { KEPT_MAX = 4096 };
static SDL_Event kept[KEPT_MAX];
static int kept_first, kept_count;
static int keeping;

// SDL's event filter: keeps the event and tells SDL to drop its own copy. Past the queue's room
// the newest are dropped, as SDL drops them, which 4,096 events at once take a robot to reach.
static int SDLCALL keep_event(const SDL_Event* event)
{
    if (kept_count < KEPT_MAX)
        kept[(kept_first + kept_count++) % KEPT_MAX] = *event;
    return 0;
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

void keep_events()
{
#if KORVAN_KEYBOARD
    // No command needs a key let go, nor the pointer moved: SDL queues neither. A mouse drag
    // that needs the pointer's motions turns them on with SDL_EventState(SDL_MOUSEMOTION,
    // SDL_ENABLE) for as long as the drag is under way, and off again after.
    SDL_EventState(SDL_KEYUP, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    if (!window_display(NULL))
        return;
    kept_first = kept_count = 0;
    keeping = 1;
    SDL_SetEventFilter(keep_event);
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

int poll_event(SDL_Event* event)
{
#if KORVAN_KEYBOARD
    if (keeping) {
        if (kept_count == 0)
            SDL_PumpEvents();
        // An event pushed by SDL_PushEvent bypasses the filter; none comes on X but the tests'.
        if (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0)
            return 1;
        if (kept_count == 0)
            return 0;
        *event = kept[kept_first];
        kept_first = (kept_first + 1) % KEPT_MAX;
        kept_count--;
        return 1;
    }
#endif
    return SDL_PollEvent(event);
}

int wait_for_event(SDL_Event* event)
{
#if KORVAN_KEYBOARD
    // SDL 1.2's own wait looks at the queue every 10 ms. On X the game instead sleeps until its
    // connection has something to read. A joystick's presses are only seen by polling: with one
    // plugged in, the game looks every 10 ms as SDL's wait does, at its own queue; with SDL's
    // dummy driver, SDL's wait stays.
    Display* display = window_display(NULL);
    if (display && keeping && SDL_NumJoysticks() > 0) {
        while (!poll_event(event))
            SDL_Delay(10);
        return 1;
    }
    if (display && keeping) {
        int connection = ConnectionNumber(display);
        // Ctrl+C and SIGTERM reach SDL's handler, which queues a quit event, only while the
        // game sleeps, so that none comes between the last look at the queue and the sleep.
        sigset_t quit_signals, others;
        sigemptyset(&quit_signals);
        sigaddset(&quit_signals, SIGINT);
        sigaddset(&quit_signals, SIGTERM);
        sigprocmask(SIG_BLOCK, &quit_signals, &others);
        while (!poll_event(event)) {
            // Events that Xlib has already read from the connection wake no sleep: the next
            // pump takes them.
            if (XEventsQueued(display, QueuedAfterFlush) > 0)
                continue;
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(connection, &readable);
            pselect(connection + 1, &readable, NULL, NULL, NULL, &others);
        }
        sigprocmask(SIG_SETMASK, &others, NULL);
        return 1;
    }
#endif
    return SDL_WaitEvent(event);
}

void nexit()
{
    SDL_Quit();
    if (chdir(launcher_directory) != 0) {
        // No launcher's directory, as on a desktop: the exec below fails too.
    }
    // The launcher replaces this process: what the log holds must be written first, and it
    // starts with SIGPIPE as a fresh process has it.
    fflush(stdout);
    signal(SIGPIPE, SIG_DFL);
    execl(launcher_path, launcher_path, (char*)NULL);
    exit(0);
}
