// picture.h: a PNG picture read from an open file into an SDL surface.
#pragma once

#include <SDL/SDL.h>

// Reads the PNG picture from the file and closes it. NULL when it cannot be read, with the
// reason for SDL_GetError. 8 bits a channel, RGB or RGBA, as SDL_image delivers them.
SDL_Surface* read_picture(SDL_RWops* file);
