// input.cpp: button presses into commands, menu steps and the end of the title wait.
#include "input.h"

#include <SDL/SDL.h>

#include "controls.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "window.h"
#include "game_in_play.h"

// A press of the pointer that came after a command letter in the same batch waits here to be the
// next command of its own, where it was; its button is -1 while none waits.
static Press held = {-1, -1, -1};

int input_held()
{
    return held.button >= 0;
}

// The count of events taken (events_taken) that the events waiting when a menu opened reach up
// to: a press of the pointer among them was aimed at what stood there before the menu, and picks
// nothing in it.
static unsigned long stale_until;
// The title's click, when a press of the pointer ended it: where and when (SDL's milliseconds).
// Its second half, a double click's, picks nothing in the menu that opens after it.
static int title_click_on;
static int title_click_x, title_click_y;
static Uint32 title_click_at;
// What a desktop takes for a double click: a second press this soon and this close.
enum { DOUBLE_CLICK_TIME = 400, DOUBLE_CLICK_DISTANCE = 5 };

void forget_input()
{
    held.button = -1;
    stale_until = events_taken();
    title_click_on = 0;
}

void menu_opens()
{
    // The console has no pointer: its menus read as ever.
    if (!desktop_build)
        return;
    if (held.button == POINTER_PRESS)
        held.button = -1;
    stale_until = events_taken() + events_waiting();
}

// The press just taken is the second of a double click whose first ended the title. Asked once,
// by the first reader after the title to take a press (a menu's, or a turn's when a kept game
// comes back without one): the title's click is forgotten.
static int title_double_click(const Press& press)
{
    if (!title_click_on)
        return 0;
    title_click_on = 0;
    int dx = press.x - title_click_x, dy = press.y - title_click_y;
    return SDL_GetTicks() - title_click_at < Uint32(DOUBLE_CLICK_TIME) &&
           dx * dx + dy * dy <= DOUBLE_CLICK_DISTANCE * DOUBLE_CLICK_DISTANCE;
}

// Takes the next button press off the queue into *press. Returns 0 when the queue is empty
// and a press is pending, which ends the reader's call. *stale says whether it waited since
// before the menu opened (menu_opens). A desktop's quit event leaves the game as Exit Game
// does, a computer game kept; other events that press no button are dropped.
// With nothing pending the reader sleeps until an event comes rather than spin while the player
// thinks.
static int next_press(int pending, Press* press, int* stale = 0)
{
    if (stale)
        *stale = 0;
    if (held.button >= 0) {
        *press = held;
        held.button = -1;
        return 1;
    }
    SDL_Event event;
    for (;;) {
        if (!poll_event(&event)) {
            if (pending)
                return 0;
            if (!wait_for_event(&event))
                continue;
        }
        if (asks_to_quit(&event))
            go_out();
        if (stale)
            *stale = long(stale_until - events_taken()) >= 0;
        if (!pressed_button(&event, press))
            continue;
        // F11 switches full-screen wherever it is pressed; the reader only sees that it was.
        if (press->button == KEY_FULL_SCREEN)
            switch_fullscreen();
        return 1;
    }
}

// The release and the motions that follow a press of the pointer: what a click leaves behind, which
// the title and the menus pass over.
static int follows_a_press(int button)
{
    return button == POINTER_RELEASE || button == POINTER_MOTION;
}

// The command a press gives, with the place of the pointer's and the square under it; letter 0
// for none. A press on one of a computer game's buttons beside the board gives its key's letter.
static Command command_of_press(const Press& press)
{
    Command command = command_of(0);
    if (press.button >= POINTER_PRESS && press.button <= POINTER_MOTION) {
        command.x = press.x;
        command.y = press.y;
        Under_point under = what_is_under(press.x, press.y);
        if (under.kind == UNDER_SQUARE) {
            command.square_x = under.x;
            command.square_y = under.y;
        }
        // In the small layout a click on a desktop computer game's panel opens the list of moves.
        if (press.button == POINTER_PRESS && under.kind == UNDER_NOTHING && desktop_build &&
            screen_width < 800 && press.x >= banner_x && press.x < banner_x + banner_w &&
            press.y >= banner_y && press.y < banner_y + banner_h)
            return command_of('j');
        // A click on a line of the list beside the board shows the board after that turn.
        int list_line = press.button == POINTER_PRESS && under.kind == UNDER_NOTHING
                            ? move_list_line_at(press.x, press.y)
                            : -1;
        if (list_line >= 0) {
            command = command_of('=');
            command.square_x = list_line;
            return command;
        }
        if (press.button == POINTER_PRESS && under.kind == UNDER_BUTTON) {
            static const char letters[3] = {'t', 'h', 'e'};
            command = command_of(letters[under.place]);
            return command;
        }
    }
    switch (press.button) {
    case POINTER_PRESS: command.letter = 'p'; break;
    case POINTER_RELEASE: command.letter = 'g'; break;
    case POINTER_MOTION: command.letter = 'v'; break;
    // The right button opens the main menu, wherever it is pressed.
    case POINTER_RIGHT: command.letter = 'e'; break;
    case KEY_NEW_GAME: command.letter = 'w'; break;
    // The board's turn and the side belong to a desktop's computer games.
    case KEY_TURN_BOARD: command.letter = desktop_build && computer_level > 0 ? 'f' : 0; break;
    case KEY_CHANGE_SIDES:
        command.letter = desktop_build && computer_level > 0 && mode == 1 ? 'x' : 0;
        break;
    case KEY_SAVE_PDN: command.letter = 'k'; break;
    case KEY_OPEN_PDN: command.letter = 'o'; break;
    // The list of moves: M on the desktop's keyboard.
    case KEY_MOVE_LIST: command.letter = 'j'; break;
    case KEY_STEP_BACK: command.letter = '<'; break;
    case KEY_STEP_FORWARD: command.letter = '>'; break;
    case KEY_STEP_START: command.letter = '{'; break;
    case KEY_STEP_END: command.letter = '}'; break;
#define BUTTON_LETTER(button, key, gives, group)                                                   \
    case button: command.letter = gives; break;
        CONTROLS(BUTTON_LETTER)
#undef BUTTON_LETTER
    }
    // Take back and hint belong to computer games; otherwise L and R stay unlettered.
    if (is_computer_letter(command.letter) && computer_level == 0)
        command.letter = 0;
    return command;
}

int input_gp2x(Command* command)
{
    // Of one batch of presses the last lettered one counts; a batch that ends on an
    // unlettered press waits for a fresh one.
    int pending = 0;
    Press press;
    while (next_press(pending, &press)) {
        // The second half of the title's double click, on a kept game come back, presses nothing.
        if (press.button == POINTER_PRESS && title_double_click(press))
            continue;
        // Full-screen switched, the batch reads on as if it had not been pressed.
        if (press.button == KEY_FULL_SCREEN)
            continue;
        Command pressed = command_of_press(press);
        int pointer = press.button >= POINTER_PRESS && press.button <= POINTER_MOTION;
        // A press or release of the pointer is a command of its own where it happened; motions
        // of a drag coalesce as keys do.
        if (pointer && pending && press.button != POINTER_MOTION) {
            held = press;
            return 0;
        }
        if (pressed.letter)
            *command = pressed;
        if (pointer && press.button != POINTER_MOTION)
            return 0;
        pending = pressed.letter != 0;
    }
    return 0;
}

int input_menu(int* selection, const Menu_rows* rows)
{
    int pending = 0;
    Press press;
    int stale;
    while (next_press(pending, &press, &stale)) {
        if (follows_a_press(press.button))
            continue;
        switch (press.button) {
        case POINTER_PRESS: {
            // Only a press aimed at the menu drawn picks an entry: not one queued before the menu
            // opened, nor the second half of the title's double click.
            int aimed = !title_double_click(press) && !stale;
            Under_point under = rows && aimed ? what_is_under(press.x, press.y, rows) : Under_point();
            if (under.kind == UNDER_ENTRY) {
                *selection = under.place;
                return 1;
            }
            pending = 0;
            break;
        }
        case POINTER_RIGHT:
            // A right click steps back out of the menu, as its Return to Game or Exit does, and
            // picks nothing else; one queued before the menu opened was aimed at what stood there.
            if (rows && !stale) {
                *selection = rows->back;
                return 1;
            }
            pending = 0;
            break;
        case KEY_FULL_SCREEN:
            // Full-screen switched: the menu is drawn again, its values with it.
            return 0;
        case KEY_NEW_GAME:
            if (rows && rows->new_game) {
                *selection = rows->new_game;
                return 1;
            }
            pending = 0;
            break;
        case GP2X_BUTTON_UP:
            (*selection)--;
            pending = 1;
            break;
        case GP2X_BUTTON_DOWN:
            (*selection)++;
            pending = 1;
            break;
        case GP2X_BUTTON_START:
        case GP2X_BUTTON_B:
        case GP2X_BUTTON_CLICK:
            return 1;
        default:
            pending = 0;
        }
    }
    return 0;
}

int input_button()
{
    Press press;
    do
        next_press(0, &press);
    while (press.button == KEY_FULL_SCREEN);
    return press.button;
}

int key_loop()
{
    int pending = 0;
    Press press;
    title_click_on = 0;
    while (next_press(pending, &press)) {
        if (follows_a_press(press.button) || press.button == KEY_FULL_SCREEN)
            continue;
        pending = press.button == GP2X_BUTTON_START || press.button == POINTER_PRESS ||
                  press.button == POINTER_RIGHT;
        title_click_on = press.button == POINTER_PRESS;
        title_click_x = press.x;
        title_click_y = press.y;
        title_click_at = SDL_GetTicks();
    }
    return 0;
}
