// platform.h: what the GP2X gives the game: its button numbers, the desktop keys that stand in
// for them, and its launcher.
#pragma once

#include <SDL/SDL.h>

#include "desktop.h"

// Joystick 0 button numbers of the GP2X.
enum {
    GP2X_BUTTON_UP = 0,
    GP2X_BUTTON_UPLEFT = 1,
    GP2X_BUTTON_LEFT = 2,
    GP2X_BUTTON_DOWNLEFT = 3,
    GP2X_BUTTON_DOWN = 4,
    GP2X_BUTTON_DOWNRIGHT = 5,
    GP2X_BUTTON_RIGHT = 6,
    GP2X_BUTTON_UPRIGHT = 7,
    GP2X_BUTTON_START = 8,
    GP2X_BUTTON_SELECT = 9,
    GP2X_BUTTON_L = 10,
    GP2X_BUTTON_R = 11,
    GP2X_BUTTON_A = 12,
    GP2X_BUTTON_B = 13,
    GP2X_BUTTON_X = 14,
    GP2X_BUTTON_Y = 15,
    GP2X_BUTTON_VOLUP = 16,
    GP2X_BUTTON_VOLDOWN = 17,
    GP2X_BUTTON_CLICK = 18,
    // A press that stands for no button of the console, such as an unmapped key.
    GP2X_BUTTON_NONE = 19
};

// Desktop builds: the mouse's buttons, numbered after the console's buttons.
enum {
    POINTER_PRESS = 20,   // the left button pressed over the game's picture
    POINTER_RELEASE = 21, // the left button let go, anywhere
    POINTER_MOTION = 22,  // the pointer moved with the left button held, while a drag is followed
    // The right button pressed, anywhere, the bars beside the picture too: in a game it opens
    // the main menu as START does; in a menu it steps back out, never picking an entry.
    POINTER_RIGHT = 23
};
// Desktop builds: the desktop's own keys, numbered after the mouse's. Ctrl+Z presses L (take
// back), and Ctrl+Q asks the game to end (asks_to_quit).
enum {
    KEY_FULL_SCREEN = 24,  // F11: full-screen on or off, in a game, a menu or the title
    KEY_NEW_GAME = 25,     // Ctrl+N: a new game, as the main menu's New Game starts it
    KEY_TURN_BOARD = 26,   // F: in a computer game, the board turned half round or back
    KEY_CHANGE_SIDES = 27, // X: in a single-player computer game, the player takes the other side
    KEY_SAVE_PDN = 28,     // Ctrl+S: a computer game saved as PDN
    KEY_OPEN_PDN = 29,     // Ctrl+O: a PDN game opened
    KEY_MOVE_LIST = 30,    // M: the small layout's screen of the list of moves, opened and closed
    // A computer game's record stepped through: Page Up or the wheel up one move back, Page Down
    // or the wheel down one forward, Home to its start, End to its end.
    KEY_STEP_BACK = 31,
    KEY_STEP_FORWARD = 32,
    KEY_STEP_START = 33,
    KEY_STEP_END = 34
};
// On: the pointer's motions with its left button held come as POINTER_MOTION, for a drag; the
// button's release turns them off again. Off, the pointer's motion costs the game nothing.
void follow_pointer(int on);

// 1 in a desktop build (KORVAN_DESKTOP): the desktop's keys and mouse count as button presses
// and its ways out end the game; 0 in the console's, and wherever a test plays as the console.
extern int desktop_build;

// A button pressed: its number, and for the pointer's POINTER_* the pixel of the game's picture
// where it happened, (-1, -1) off the picture and for every other button.
struct Press {
    int button;
    int x, y;
};

// The press an event makes, in *press: 1, or 0 when the event presses no button. On a desktop
// build the mouse's events give their POINTER_* numbers with their place.
int pressed_button(const SDL_Event* event, Press* press);

// 1 when the event asks the game to end (the window's close button, Ctrl+Q, Ctrl+C, SIGTERM, or
// the window destroyed by another program) on a desktop build; the console's builds drop such events.
int asks_to_quit(const SDL_Event* event);

// Takes the next event off the queue into *event without waiting: 1 when it did, 0 when none
// waits. SDL_PollEvent on the console; on the desktop's X window, from the game's own queue of
// events (see keep_events).
int poll_event(SDL_Event* event);

// How many events wait to be taken, those the display has sent so far included; and how many
// poll_event and wait_for_event have taken since the process started, window events too.
int events_waiting();
unsigned long events_taken();

// 1 when a key, a button of the mouse or the joystick, or a way out waits in the queue, left
// there for the reader: what ends a slide at once.
int press_waiting();
// A task of the wait for an event, such as closing the audio device once a sound has played:
// called before each sleep, it returns the milliseconds until it wants to run again, or -1 with
// nothing left to do; the wait sleeps no longer than it asks. NULL: none.
void set_wait_task(long (*task)());

// Takes the next event off the queue into *event, sleeping until one comes; 1 when it did, 0 on
// an error of the queue. On the desktop the game sleeps on its X connection, so that a waiting
// game does no work at all.
int wait_for_event(SDL_Event* event);

// The files beside the save have changed (written, removed or set aside): in the browser they are
// written through to its storage at once; elsewhere the file system has them already.
void files_changed();

// As the process starts, before any file is written: in the browser, the umask a C library
// starts with on Linux. Elsewhere nothing.
void open_platform();

// Desktop builds, before SDL starts: without a display to open its window on, the game would
// fall to a text video driver nobody asked for and take over the terminal. It says so on standard
// error, with how to run it anyway, and ends with status 1. A video driver the user names in
// SDL_VIDEODRIVER is the user's choice and is not questioned. The console's builds do nothing.
void check_display();

// Desktop builds: watches the game's window from now on, so that a window destroyed by another
// program is noticed (see asks_to_quit) and ending the game afterwards stays quiet. Called
// before SDL starts: SDL's own X error handler, classic SDL 1.2's and SDL 2's under sdl12-compat
// alike, passes on the errors it leaves, and SDL 2 puts back the handler it found before it
// closes its X connection, when the requests about the gone window fail. The console's builds
// do nothing.
void watch_window();

// What the game writes when it must end at once, with no display left to shut down (the X
// connection lost at a logout, or killed by another program): it is called, then the game ends
// with status 1 after one line on standard error. Desktop builds install the handler in
// watch_window, together with SIGHUP and SIGQUIT, which end the game as SIGTERM does.
void set_last_words(int (*keep)());

// Desktop builds, once the video mode is set: SDL queues no key let go and no pointer motion, and
// on X every event goes to a queue of the game's own, far larger than SDL 1.2's 128 events: no
// key press is dropped however many come while the game is busy. The console's builds do
// nothing.
void keep_events();

// The console's launcher, started in place of the game when it exits.
extern const char* const launcher_directory;
extern const char* const launcher_path;

// Every way out of the game, a quit event's (see asks_to_quit) and Exit Game's: the game names
// its own at start-up (the desktop's keeps a computer game first); until then, nexit.
void set_way_out(void (*way_out)());
void go_out() __attribute__((noreturn));

// Leaves the game for the console's launcher: the libraries shut down, the log written out, the
// launcher started in place of the process; where there is none, the process ends with status 0.
// In the browser the page is loaded again, at its title.
void nexit() __attribute__((noreturn));
