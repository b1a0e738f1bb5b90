// png_write.h: saves a surface as a PNG file, for the artwork generator and the tests.
#pragma once

#include <SDL/SDL.h>

// Writes the surface as 8-bit RGBA, or as 8-bit RGB when with_alpha is 0. Returns 1 on success.
int write_png(const char* path, SDL_Surface* surface, int with_alpha);
