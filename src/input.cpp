// input.cpp: button presses into command letters, menu steps and the end of the title wait.
#include "input.h"

#include <SDL/SDL.h>

#include "platform.h"
#include "resume.h"
#include "settings.h"

// Takes the next button press off the queue into *button. Returns 0 when the queue is empty
// and a press is pending, which ends the reader's call. A desktop's quit event leaves the game
// as Exit Game does, a computer game kept; other events that press no button are dropped.
// With nothing pending the reader sleeps until an event comes rather than spin while the player
// thinks.
static int next_press(int pending, int* button)
{
    SDL_Event event;
    for (;;) {
        if (!poll_event(&event)) {
            if (pending)
                return 0;
            if (!wait_for_event(&event))
                continue;
        }
        if (asks_to_quit(&event))
            leave_game();
        *button = pressed_button(&event);
        if (*button >= 0)
            return 1;
    }
}

static char command_letter(int button)
{
    switch (button) {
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
        char pressed = command_letter(button);
        if (pressed)
            *letter = pressed;
        pending = pressed != 0;
    }
    return 0;
}

int input_menu(int* selection)
{
    int pending = 0;
    int button;
    while (next_press(pending, &button)) {
        switch (button) {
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
    while (next_press(pending, &button))
        pending = button == GP2X_BUTTON_START;
    return 0;
}
