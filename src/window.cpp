// window.cpp: the game's picture in its window, one pixel of the picture to one of the window.
#include "window.h"

#include "platform.h"

static SDL_Surface* window;

SDL_Surface* open_screen(int width, int height, int depth)
{
    window = SDL_SetVideoMode(width, height, depth, 0);
    forget_held_keys();
    return window;
}

int toggle_fullscreen()
{
    int toggled = window && SDL_WM_ToggleFullScreen(window) == 1;
    forget_held_keys();
    return toggled;
}

int window_to_game(int* x, int* y)
{
    return window && *x >= 0 && *y >= 0 && *x < window->w && *y < window->h;
}

void window_size(int* width, int* height)
{
    *width = window ? window->w : 0;
    *height = window ? window->h : 0;
}

void start_window_size(int, int)
{
}
