// presses.cpp: button and key presses pushed onto SDL's queue.
#include "presses.h"

#include <SDL/SDL.h>

#include "game.h"
#include "game_in_play.h"
#include "output.h"

void push_presses(const int* presses, size_t count)
{
    std::vector<SDL_Event> events(count);
    for (size_t i = 0; i < count; i++) {
        SDL_Event& event = events[i];
        event = SDL_Event();
        // Zero is a button, so the sign alone decides: 0 presses button 0 of joystick 0, while -27
        // becomes key 27, SDLK_ESCAPE.
        if (presses[i] >= 0) {
            event.type = SDL_JOYBUTTONDOWN;
            event.jbutton.which = 0;
            event.jbutton.button = Uint8(presses[i]);
            event.jbutton.state = SDL_PRESSED;
        } else {
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = SDLKey(-presses[i]);
        }
    }
    // The events are complete before this single call, which adds them under one hold of SDL's
    // queue lock.
    if (count)
        SDL_PeepEvents(events.data(), int(count), SDL_ADDEVENT, 0);
}

void push_presses(const std::vector<int>& presses)
{
    push_presses(presses.data(), presses.size());
}

void push_mouse(const std::vector<Mouse_event>& acts)
{
    std::vector<SDL_Event> events;
    for (const Mouse_event& act : acts) {
        SDL_Event event = SDL_Event();
        if (act.act == MOUSE_DRAG || act.act == MOUSE_HOVER) {
            event.type = SDL_MOUSEMOTION;
            // A motion event carries a mask of the held buttons, hence SDL_BUTTON(); the press and
            // release below carry the plain button number.
            event.motion.state = act.act == MOUSE_DRAG ? SDL_BUTTON(SDL_BUTTON_LEFT) : 0;
            event.motion.x = Uint16(act.x);
            event.motion.y = Uint16(act.y);
        } else {
            // MOUSE_PRESS and MOUSE_RIGHT both go down here; only MOUSE_RELEASE goes up, and it is
            // the left button's.
            event.type = act.act == MOUSE_RELEASE ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            event.button.button = act.act == MOUSE_RIGHT ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
            event.button.x = Uint16(act.x);
            event.button.y = Uint16(act.y);
        }
        events.push_back(event);
    }
    if (!events.empty())
        SDL_PeepEvents(events.data(), int(events.size()), SDL_ADDEVENT, 0);
}

void put_cursor(int x, int y)
{
    Command command = command_of('s');
    command.square_x = x;
    command.square_y = y;
    Turn_report report;
    // The report is passed here first and shown after, so this order must hold; any player value
    // but 1 acts as side 2.
    take_command(player == 1 ? 1 : 2, command, &report);
    show_turn_report(&report);
}
