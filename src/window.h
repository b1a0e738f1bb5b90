// window.h: the window that shows the game's picture on the desktop: its size, full-screen, and
// where a point of it falls in the picture.
#pragma once

#include <SDL/SDL.h>

// Opens the video mode of a layout; returns the surface the game draws on, its picture.
SDL_Surface* open_screen(int width, int height, int depth);

// Asks the display to change between window and full-screen; 1 when it did.
int toggle_fullscreen();

// A point of the window, (*x, *y), becomes the pixel of the game's picture it shows: 1, or 0
// when it falls outside the picture.
int window_to_game(int* x, int* y);

// The window's size as the player left it, and the size the next window opens at (0 for the
// layout's own).
void window_size(int* width, int* height);
void start_window_size(int width, int height);
