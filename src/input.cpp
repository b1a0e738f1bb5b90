// input.cpp: button presses into command letters, menu steps and the end of the title wait.
#include "input.h"

#include <SDL/SDL.h>

#include "layout.h"
#include "platform.h"
#include "settings.h"

// A press of the pointer that came after a command letter in the same batch waits here to be the
// next command of its own, where it was.
static int held_button = -1;
static int held_x, held_y;

int input_held()
{
    return held_button >= 0;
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
    held_button = -1;
    stale_until = events_taken();
    title_click_on = 0;
}

void menu_opens()
{
    // The console has no pointer: its menus read as ever.
    if (!desktop_build)
        return;
    if (held_button == POINTER_PRESS)
        held_button = -1;
    stale_until = events_taken() + events_waiting();
}

// The press just taken, at pointer_x, pointer_y, is the second of a double click whose first
// ended the title. Asked once, by the first reader after the title to take a press (a menu's,
// or a turn's when a kept game comes back without one): the title's click is forgotten.
static int title_double_click()
{
    if (!title_click_on)
        return 0;
    title_click_on = 0;
    int dx = pointer_x - title_click_x, dy = pointer_y - title_click_y;
    return SDL_GetTicks() - title_click_at < Uint32(DOUBLE_CLICK_TIME) &&
           dx * dx + dy * dy <= DOUBLE_CLICK_DISTANCE * DOUBLE_CLICK_DISTANCE;
}

static void hold_back(int button)
{
    held_button = button;
    held_x = pointer_x;
    held_y = pointer_y;
}

// Takes the next button press off the queue into *button. Returns 0 when the queue is empty
// and a press is pending, which ends the reader's call. *stale says whether it waited since
// before the menu opened (menu_opens). A desktop's quit event leaves the game as Exit Game
// does, a computer game kept; other events that press no button are dropped.
// With nothing pending the reader sleeps until an event comes rather than spin while the player
// thinks.
static int next_press(int pending, int* button, int* stale = 0)
{
    if (stale)
        *stale = 0;
    if (held_button >= 0) {
        *button = held_button;
        pointer_x = held_x;
        pointer_y = held_y;
        held_button = -1;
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
        *button = pressed_button(&event);
        if (*button >= 0)
            return 1;
    }
}

// The release and the motions that follow a press of the pointer: what a click leaves behind, which
// the title and the menus pass over.
static int follows_a_press(int button)
{
    return button == POINTER_RELEASE || button == POINTER_MOTION;
}

// In a computer game, the button beside the board under the pointer: its letter, or 0.
static char button_letter()
{
    if (computer_level == 0 || pointer_y < button_y || pointer_y >= button_y + button_h)
        return 0;
    static const char letters[3] = {'t', 'h', 'e'};
    for (int i = 0; i < 3; i++)
        if (pointer_x >= button_left(i) && pointer_x < button_left(i) + button_w)
            return letters[i];
    return 0;
}

static char command_letter(int button)
{
    switch (button) {
    case POINTER_PRESS: return button_letter() ? button_letter() : 'p';
    case POINTER_RELEASE: return 'g';
    case POINTER_MOTION: return 'v';
    case GP2X_BUTTON_UP: return 'u';
    case GP2X_BUTTON_LEFT: return 'l';
    case GP2X_BUTTON_DOWN: return 'd';
    case GP2X_BUTTON_RIGHT: return 'r';
    case GP2X_BUTTON_START: return 'e';
    case GP2X_BUTTON_B: return 'm';
    case GP2X_BUTTON_Y: return 'n';
    case GP2X_BUTTON_CLICK: return 'c';
    // Take back and hint belong to computer games; otherwise L and R stay unlettered.
    case GP2X_BUTTON_L: return computer_level > 0 ? 't' : 0;
    case GP2X_BUTTON_R: return computer_level > 0 ? 'h' : 0;
    default: return 0;
    }
}

int input_gp2x(char* letter)
{
    // Of one batch of presses the last lettered one counts; a batch that ends on an
    // unlettered press waits for a fresh one.
    int pending = 0;
    int button;
    while (next_press(pending, &button)) {
        // The second half of the title's double click, on a kept game come back, presses nothing.
        if (button == POINTER_PRESS && title_double_click())
            continue;
        char pressed = command_letter(button);
        int pointer = button >= POINTER_PRESS && button <= POINTER_MOTION;
        // A press or release of the pointer is a command of its own where it happened; motions
        // of a drag coalesce as keys do.
        if (pointer && pending && button != POINTER_MOTION) {
            hold_back(button);
            return 0;
        }
        if (pressed)
            *letter = pressed;
        if (pointer && button != POINTER_MOTION)
            return 0;
        pending = pressed != 0;
    }
    return 0;
}

// The entry of the menu's rows under the pointer, counted from 1; 0 for none. Each row reaches
// half the closest two rows' distance up and down from its middle line.
static int entry_under_pointer(const Menu_rows* rows)
{
    if (!rows || rows->count < 2 || pointer_x < rows->left || pointer_x >= rows->right)
        return 0;
    int closest = rows->middle[1] - rows->middle[0];
    for (int i = 2; i < rows->count; i++)
        if (rows->middle[i] - rows->middle[i - 1] < closest)
            closest = rows->middle[i] - rows->middle[i - 1];
    int reach = (closest + 1) / 2;
    for (int i = 0; i < rows->count; i++)
        if (pointer_y >= rows->middle[i] - reach && pointer_y < rows->middle[i] + reach)
            return i + 1;
    return 0;
}

int input_menu(int* selection, const Menu_rows* rows)
{
    int pending = 0;
    int button, stale;
    while (next_press(pending, &button, &stale)) {
        if (follows_a_press(button))
            continue;
        switch (button) {
        case POINTER_PRESS: {
            // Only a press aimed at the menu drawn picks an entry: not one queued before the menu
            // opened, nor the second half of the title's double click.
            int aimed = !title_double_click() && !stale;
            int entry = aimed ? entry_under_pointer(rows) : 0;
            if (entry) {
                *selection = entry;
                return 1;
            }
            pending = 0;
            break;
        }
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
    int button;
    next_press(0, &button);
    return button;
}

int key_loop()
{
    int pending = 0;
    int button;
    title_click_on = 0;
    while (next_press(pending, &button)) {
        if (follows_a_press(button))
            continue;
        pending = button == GP2X_BUTTON_START || button == POINTER_PRESS;
        title_click_on = button == POINTER_PRESS;
        title_click_x = pointer_x;
        title_click_y = pointer_y;
        title_click_at = SDL_GetTicks();
    }
    return 0;
}
