// reader_wait.h: a hook run each time one of the game's readers has emptied the event queue and
// waits for a fresh press: the moment to push the next batch, with no clock involved.
#pragma once

#include <functional>

// Called on the game's own thread just before a reader sleeps in SDL_WaitEvent. Whatever it
// pushes is the next batch, taken whole by the waiting reader. Link with -Wl,--wrap=SDL_WaitEvent.
extern std::function<void()> on_reader_wait;
