// reader_wait.cpp: the readers' wait for a fresh press, with a hook that can push the next batch.
#include "reader_wait.h"

#include <SDL/SDL.h>

std::function<void()> on_reader_wait;

// A reader only waits once the queue is empty and no press is pending, so a batch pushed here
// never merges with the one before it.
extern "C" int __real_SDL_WaitEvent(SDL_Event* event);
extern "C" int __wrap_SDL_WaitEvent(SDL_Event* event)
{
    if (!on_reader_wait)
        return __real_SDL_WaitEvent(event);
    on_reader_wait();
    // Nothing pushed: the reader polls again and so asks the hook again, rather than sleep for
    // ever.
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) <= 0)
        return 0;
    return __real_SDL_WaitEvent(event);
}
