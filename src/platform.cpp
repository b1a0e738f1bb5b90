// platform.cpp: joystick presses as they come, and desktop keys turned into the same button numbers.
#include "platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "controls.h"
#include "window.h"

#if KORVAN_DESKTOP
#include <SDL/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <cstring>
#include <sys/select.h>
#endif

#if KORVAN_WEB
#include <emscripten.h>
#include <sys/stat.h>
#endif

int desktop_build = KORVAN_DESKTOP || KORVAN_WEB;

const char* const launcher_directory = "/usr/gp2x";
const char* const launcher_path = "/usr/gp2x/gp2xmenu";

static int key_button(SDLKey key, SDLMod modifiers)
{
    // The desktop's own: Ctrl+Z takes back as L does, Ctrl+N starts a new game, F11 switches
    // full-screen; in a computer game F turns the board and X changes sides. With Ctrl held, any
    // other key is the one it stands for, as without.
    if (modifiers & KMOD_CTRL) {
        if (key == SDLK_z)
            return GP2X_BUTTON_L;
        if (key == SDLK_n)
            return KEY_NEW_GAME;
        if (key == SDLK_s)
            return KEY_SAVE_PDN;
        if (key == SDLK_o)
            return KEY_OPEN_PDN;
    }
    switch (key) {
    case SDLK_F11: return KEY_FULL_SCREEN;
    case SDLK_f: return KEY_TURN_BOARD;
    case SDLK_x: return KEY_CHANGE_SIDES;
    case SDLK_m: return KEY_MOVE_LIST;
    case SDLK_PAGEUP: return KEY_STEP_BACK;
    case SDLK_PAGEDOWN: return KEY_STEP_FORWARD;
    case SDLK_HOME: return KEY_STEP_START;
    case SDLK_END: return KEY_STEP_END;
#define KEY_BUTTON(button, desktop_key, gives, group)                                              \
    case desktop_key: return button;
        CONTROLS(KEY_BUTTON)
#undef KEY_BUTTON
    default: return GP2X_BUTTON_NONE;
    }
}

// Pointer motions are dropped as they come unless a drag follows them. Not by SDL_EventState:
// SDL 1.2 empties its whole queue at each change of an event's state.
static int following;

void follow_pointer(int on)
{
    following = on;
}

// The pointer's place in the game's picture, (-1, -1) in the bars around it; 1 when on it.
static int place_pointer(int x, int y, Press* press)
{
    press->x = x;
    press->y = y;
    if (window_to_game(&press->x, &press->y))
        return 1;
    press->x = press->y = -1;
    return 0;
}

static int mouse_button(const SDL_Event* event, Press* press)
{
    switch (event->type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event->button.button == SDL_BUTTON_RIGHT)
            return POINTER_RIGHT;
        // The wheel steps through a computer game's moves.
        if (event->button.button == SDL_BUTTON_WHEELUP)
            return KEY_STEP_BACK;
        if (event->button.button == SDL_BUTTON_WHEELDOWN)
            return KEY_STEP_FORWARD;
        if (event->button.button != SDL_BUTTON_LEFT)
            return -1;
        return place_pointer(event->button.x, event->button.y, press) ? POINTER_PRESS : -1;
    case SDL_MOUSEBUTTONUP:
        if (event->button.button != SDL_BUTTON_LEFT)
            return -1;
        // A drag ends wherever the button is let go, in the bars too.
        follow_pointer(0);
        place_pointer(event->button.x, event->button.y, press);
        return POINTER_RELEASE;
    case SDL_MOUSEMOTION:
        if (!following || !(event->motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)))
            return -1;
        place_pointer(event->motion.x, event->motion.y, press);
        return POINTER_MOTION;
    default:
        return -1;
    }
}

int pressed_button(const SDL_Event* event, Press* press)
{
    press->x = press->y = -1;
    press->button = -1;
    if (event->type == SDL_JOYBUTTONDOWN)
        press->button = event->jbutton.button;
    else if (desktop_build && event->type == SDL_KEYDOWN)
        press->button = key_button(event->key.keysym.sym, SDLMod(event->key.keysym.mod));
    else if (desktop_build)
        press->button = mouse_button(event, press);
    return press->button >= 0;
}

// What the game writes when it must end at once (set_last_words).
static int (*last_words)();

#if KORVAN_DESKTOP
// The X connection that the window's events come on, and the window itself; NULL without one
// (SDL's dummy driver).
static Display* window_display(Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return NULL;
    // sdl12-compat names no window of the manager's apart from the game's own: without it, a
    // window only minimized would be taken for one destroyed, and the game would end.
    if (window)
        *window = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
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

// The X connection lost: the server ended, as at a logout, or another program killed the game's
// client. No request can reach the display any more, and Xlib ends the program once this
// returns. It runs on the game's one thread, from inside an Xlib call, not in a signal handler:
// the kept game, which needs no X, is written here with the file calls of any save, and the game
// ends at once without SDL's shutdown, which would only talk to the lost display again.
static int on_x_connection_lost(Display*)
{
    if (last_words)
        last_words();
    fprintf(stderr, "Korvan: the connection to the display was lost, and the game ends\n");
    fflush(NULL);
    _exit(1);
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

#if KORVAN_DESKTOP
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
#if KORVAN_DESKTOP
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

#if KORVAN_DESKTOP
// SDL 1.2 keeps at most 128 events and drops any that come while its queue is full, and its X
// pump moves all that the X connection holds in one go: a few hundred keys sent while the game
// is busy would push presses out. On X every event goes instead to this queue of the game's own,
// in order, and the readers take them from here; SDL pumps again only once it is empty.
enum { KEPT_MAX = 4096 };
static SDL_Event kept[KEPT_MAX];
static int kept_first, kept_count;
static int keeping;

// A held arrow key steps on by itself, at the desktop's own delay and rate, as in any desktop
// program; SDL 1.2 repeats nothing while the game sleeps on its X connection, and a held Return
// or N must not move or end a turn twice. The press to repeat and when, in SDL's milliseconds.
static int repeating;                 // 0 where the desktop turned key repeat off
static Uint32 repeat_delay = 500, repeat_interval = 33;
static SDL_Event held_press;          // SDLK_UNKNOWN when no arrow is held
static Uint32 repeat_at;

static int is_arrow(SDLKey key)
{
    return key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT;
}

// The desktop's repeat: X's keyboard controls, or SDL's defaults where they cannot be read.
static void read_repeat_rate(Display* display)
{
    XKeyboardState keyboard;
    XGetKeyboardControl(display, &keyboard);
    repeating = keyboard.global_auto_repeat != AutoRepeatModeOff;
    unsigned int delay = 0, interval = 0;
    if (XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval) && delay && interval) {
        repeat_delay = delay;
        repeat_interval = interval;
    }
    held_press.key.keysym.sym = SDLK_UNKNOWN;
}

// Each key press handed to the readers: an arrow starts its repeat; any other key ends it, as a
// second key held ends X's.
static void note_press(const SDL_Event* event)
{
    if (event->type != SDL_KEYDOWN)
        return;
    held_press = *event;
    if (!is_arrow(event->key.keysym.sym))
        held_press.key.keysym.sym = SDLK_UNKNOWN;
    repeat_at = SDL_GetTicks() + repeat_delay;
}

// While an arrow is held: 1 with its next press in *event once it is due; otherwise 0, with the
// milliseconds until it is due in *wait (-1 with no arrow held).
static int repeat_due(SDL_Event* event, long* wait)
{
    *wait = -1;
    SDLKey key = held_press.key.keysym.sym;
    if (!repeating || key == SDLK_UNKNOWN)
        return 0;
    if (!SDL_GetKeyState(NULL)[key]) {
        held_press.key.keysym.sym = SDLK_UNKNOWN;
        return 0;
    }
    Uint32 now = SDL_GetTicks();
    if (Sint32(repeat_at - now) > 0) {
        *wait = long(repeat_at - now);
        return 0;
    }
    *event = held_press;
    repeat_at = now + repeat_interval;
    return 1;
}

// SDL's event filter: keeps the event and tells SDL to drop its own copy. Past the queue's room
// the newest are dropped, as SDL drops them, which 4,096 events at once take a robot to reach.
static int SDLCALL keep_event(const SDL_Event* event)
{
    if (event->type == SDL_MOUSEMOTION && !following)
        return 0;
    if (kept_count < KEPT_MAX)
        kept[(kept_first + kept_count++) % KEPT_MAX] = *event;
    return 0;
}
#endif

#if KORVAN_DESKTOP
// SIGHUP (the terminal closed, the session ended) and SIGQUIT (Ctrl+\) end the game as SIGINT
// and SIGTERM do. The handler only notes the signal, as SDL's own does for those two: the game is
// kept and left from the reader's next look at the queue (next_event), a safe point where the
// game is between commands and may write files and shut SDL down, which a handler may not. The
// reader sleeps with these signals let through only while it waits (wait_for_event), so that
// none is missed between its last look and its sleep; a computer's move under way is finished
// first, as for SIGTERM.
static volatile sig_atomic_t hung_up;

static void on_hang_up(int)
{
    hung_up = 1;
}
#endif

void set_last_words(int (*keep)())
{
    last_words = keep;
}

void watch_window()
{
#if KORVAN_DESKTOP
    XErrorHandler before = XSetErrorHandler(on_x_error);
    if (before != on_x_error)
        earlier_handler = before;
    // Classic SDL 1.2 passes a lost connection on to the handler it found, this one.
    XSetIOErrorHandler(on_x_connection_lost);
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_hang_up;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, NULL);
    sigaction(SIGQUIT, &action, NULL);
#endif
}

void keep_events()
{
#if KORVAN_DESKTOP
    // No command needs a key let go: SDL queues none. The pointer's motions are kept only while
    // a drag follows them (follow_pointer).
    SDL_EventState(SDL_KEYUP, SDL_IGNORE);
    follow_pointer(0);
    Display* display = window_display(NULL);
    if (!display)
        return;
    kept_first = kept_count = 0;
    keeping = 1;
    read_repeat_rate(display);
    SDL_SetEventFilter(keep_event);
    // SDL 2 under sdl12-compat sets no handler of its own for a lost connection, but may have
    // put back Xlib's, which would end the game without keeping it.
    XSetIOErrorHandler(on_x_connection_lost);
#endif
}

int asks_to_quit(const SDL_Event* event)
{
    if (!desktop_build)
        return 0;
    if (event->type == SDL_QUIT)
        return 1;
    // Ctrl+Q, the desktop's key to quit, as the window's close button.
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_q &&
        (event->key.keysym.mod & KMOD_CTRL))
        return 1;
#if KORVAN_DESKTOP
    // Destroyed by another program, the window is first unmapped, which SDL reports as the game
    // losing its window; an iconified window is still there.
    if (event->type == SDL_ACTIVEEVENT && !event->active.gain &&
        (event->active.state & SDL_APPACTIVE))
        return window_is_gone();
#endif
    return 0;
}

// Events taken off the queue so far, each once.
static unsigned long taken;

// The next event of any kind, as poll_event takes them.
static int next_queued_event(SDL_Event* event)
{
#if KORVAN_DESKTOP
    if (hung_up && desktop_build) {
        event->type = SDL_QUIT;
        return 1;
    }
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
        note_press(event);
        return 1;
    }
#endif
    return SDL_PollEvent(event);
}

static int next_event(SDL_Event* event)
{
    int got = next_queued_event(event);
    taken += got;
    return got;
}

unsigned long events_taken()
{
    return taken;
}

#if KORVAN_WEB
// The browser's SDL can only take events off its queue, not look at them.
EM_JS(int, browser_events_waiting, (), {
    return SDL.events.length;
})

// A press among the browser's queued events, as is_press below tells one: a key, or a button
// other than the wheel's steps (which its SDL queues as buttons 3 and 4, counted from 0).
EM_JS(int, browser_press_waiting, (), {
    for (var i = 0; i < SDL.events.length; i++) {
        var event = SDL.events[i];
        if (event.type === "keydown" || event.type === "unload" ||
            (event.type === "mousedown" && event.button !== 3 && event.button !== 4))
            return 1;
    }
    return 0;
})
#endif

int events_waiting()
{
#if KORVAN_WEB
    return browser_events_waiting();
#endif
    // SDL 1.2 keeps at most 128 events in its own queue.
    SDL_Event queued[128];
    SDL_PumpEvents();
    int count = SDL_PeepEvents(queued, 128, SDL_PEEKEVENT, SDL_ALLEVENTS);
    if (count < 0)
        count = 0;
#if KORVAN_DESKTOP
    if (keeping)
        count += kept_count;
#endif
    return count;
}

// A press a player makes: a key, a button (not the wheel's steps) or a way out.
static int is_press(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEBUTTONDOWN)
        return event.button.button != SDL_BUTTON_WHEELUP &&
               event.button.button != SDL_BUTTON_WHEELDOWN;
    return event.type == SDL_KEYDOWN || event.type == SDL_JOYBUTTONDOWN || event.type == SDL_QUIT;
}

int press_waiting()
{
#if KORVAN_WEB
    return browser_press_waiting();
#endif
    SDL_Event queued[128];
    SDL_PumpEvents();
    int count = SDL_PeepEvents(queued, 128, SDL_PEEKEVENT, SDL_ALLEVENTS);
    for (int i = 0; i < count; i++)
        if (is_press(queued[i]))
            return 1;
#if KORVAN_DESKTOP
    if (hung_up && desktop_build)
        return 1;
    if (keeping)
        for (int i = 0; i < kept_count; i++)
            if (is_press(kept[(kept_first + i) % KEPT_MAX]))
                return 1;
#endif
    return 0;
}

int poll_event(SDL_Event* event)
{
    // A resize or an exposure is the window's own business: no reader sees it, and its work is
    // done once the queue is empty, so that a storm of resizes costs one.
    for (;;) {
        if (!next_event(event)) {
            settle_window();
            return 0;
        }
        if (!take_window_event(event))
            return 1;
    }
}

static long (*wait_task)();

void set_wait_task(long (*task)())
{
    wait_task = task;
}

#if KORVAN_DESKTOP || KORVAN_WEB
// The task's own wait, -1 with none.
static long task_wait()
{
    return wait_task ? wait_task() : -1;
}
#endif

#if KORVAN_WEB
// The browser's SDL has no wait of its own. The game sleeps (ASYNCIFY) until the page sees an
// input event or a change of its size, which calls Module.wakeGame, or until the time is up.
EM_ASYNC_JS(void, sleep_for_input, (int milliseconds), {
    await new Promise(function(wake) {
        // Set only while the game sleeps in its reader: the tests wait for it.
        var timer = setTimeout(function() {
            Module["wakeGame"] = null;
            wake();
        }, milliseconds);
        Module["wakeGame"] = function() {
            clearTimeout(timer);
            Module["wakeGame"] = null;
            wake();
        };
    });
})

// Written through to the browser's storage (IndexedDB) at once: the page may be closed any time.
// A refusal is the page's to say on screen; the game plays on.
EM_JS(void, sync_storage, (), {
    if (Module["storeFiles"])
        Module["storeFiles"]();
})

EM_ASYNC_JS(void, reload_page, (), {
    await new Promise(function() {
        Module["reloadPage"]();
    });
})
#endif

void files_changed()
{
#if KORVAN_WEB
    sync_storage();
#endif
}

void open_platform()
{
#if KORVAN_WEB
    // The browser's C library starts with a umask of 0777, which would save every file with no
    // permission to read it back.
    umask(022);
#endif
}

int wait_for_event(SDL_Event* event)
{
#if KORVAN_DESKTOP
    // SDL 1.2's own wait looks at the queue every 10 ms. On X the game instead sleeps until its
    // connection has something to read. A joystick's presses are only seen by polling: with one
    // plugged in, the game looks every 10 ms as SDL's wait does, at its own queue; with SDL's
    // dummy driver, SDL's wait stays.
    Display* display = window_display(NULL);
    if (display && keeping && SDL_NumJoysticks() > 0) {
        while (!poll_event(event)) {
            task_wait();
            SDL_Delay(10);
        }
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
        sigaddset(&quit_signals, SIGHUP);
        sigaddset(&quit_signals, SIGQUIT);
        sigprocmask(SIG_BLOCK, &quit_signals, &others);
        while (!poll_event(event)) {
            // Events that Xlib has already read from the connection wake no sleep: the next
            // pump takes them.
            if (XEventsQueued(display, QueuedAfterFlush) > 0)
                continue;
            long wait;
            if (repeat_due(event, &wait))
                break;
            // A part of the picture whose presentation waits for a frame is presented by the
            // next look at the queue.
            long presentation = window_present_wait();
            if (presentation >= 0 && (wait < 0 || presentation < wait))
                wait = presentation;
            long task = task_wait();
            if (task >= 0 && (wait < 0 || task < wait))
                wait = task;
            // Only a held arrow, a waiting presentation or the task wakes the sleep before the
            // connection does.
            struct timespec timeout;
            timeout.tv_sec = wait / 1000;
            timeout.tv_nsec = (wait % 1000) * 1000000L;
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(connection, &readable);
            pselect(connection + 1, &readable, NULL, NULL, wait >= 0 ? &timeout : NULL, &others);
        }
        sigprocmask(SIG_SETMASK, &others, NULL);
        return 1;
    }
    // SDL's own wait looks every 10 ms; while the task has work, so does the game, running it.
    for (long task = task_wait(); task >= 0; task = task_wait()) {
        if (SDL_PollEvent(event)) {
            taken++;
            return 1;
        }
        SDL_Delay(task < 10 ? Uint32(task) : 10);
    }
#endif
#if KORVAN_WEB
    // The task (a sound's end) shortens the sleep while it has work.
    while (!poll_event(event)) {
        long task = task_wait();
        sleep_for_input(task >= 0 && task < 500 ? int(task) : 500);
    }
    return 1;
#else
    int got = SDL_WaitEvent(event);
    taken += got;
    return got;
#endif
}

static void (*chosen_way_out)();

void set_way_out(void (*way_out)())
{
    chosen_way_out = way_out;
}

void go_out()
{
    if (chosen_way_out)
        chosen_way_out();
    nexit();
}

void nexit()
{
#if KORVAN_WEB
    // A page cannot quit: once what it has written is in the browser's storage, it is loaded
    // again, at its title, where START brings back the game kept.
    fflush(stdout);
    for (;;)
        reload_page();
#endif
    SDL_Quit();
    // No launcher's directory, as on a desktop: the exec below fails too, and the process ends.
    int failed = chdir(launcher_directory);
    (void)failed;
    // The launcher replaces this process: what the log holds must be written first, and it
    // starts with SIGPIPE as a fresh process has it.
    fflush(stdout);
    signal(SIGPIPE, SIG_DFL);
    execl(launcher_path, launcher_path, (char*)NULL);
    exit(0);
}
