// presses.cpp: button and key presses pushed onto SDL's queue.
#include "presses.h"

#include <SDL/SDL.h>

void push_presses(const int* presses, size_t count)
{
    std::vector<SDL_Event> events(count);
    for (size_t i = 0; i < count; i++) {
        SDL_Event& event = events[i];
        event = SDL_Event();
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
    if (count)
        SDL_PeepEvents(events.data(), int(count), SDL_ADDEVENT, 0);
}

void push_presses(const std::vector<int>& presses)
{
    push_presses(presses.data(), presses.size());
}
