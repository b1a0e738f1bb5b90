// picture.h: the layout's PNG pictures, and a PNG picture read from an open file, into SDL surfaces.
#pragma once

#include <SDL/SDL.h>

// Reads the PNG picture from the file and closes it. NULL when it cannot be read, with the
// reason for SDL_GetError. 8 bits a channel, RGB or RGBA, as SDL_image delivers them.
SDL_Surface* read_picture(SDL_RWops* file);
// The same, an opaque picture in 32-bit pixels (0x00RRGGBB) on the desktop, for the window's
// larger copy of the game's picture.
SDL_Surface* read_padded_picture(SDL_RWops* file);
// An opaque picture read straight onto the rows of a 32-bit target (0x00RRGGBB) at (x, y), where
// it fits whole, and the file closed: 1 when read; 0 for any other picture (desktop builds only),
// the target then perhaps part drawn.
int read_picture_into(SDL_RWops* file, SDL_Surface* target, int x, int y);
// An opaque picture read onto a 16-bit target of its size, each channel cut to the target's
// bits, and the file closed: 1 when read; 0 for any other picture (desktop builds only).
int read_picture_cut(SDL_RWops* file, SDL_Surface* target);

// The picture of that name in the working directory, the layout's picture directory; NULL, and
// nothing drawn, for one that cannot be opened or decoded, that is no plain file (a FIFO could
// keep the game waiting for good), or that is wider or higher than the layout's screen. That
// last is found out from the file's header alone, once: the name is not read again until the
// layout changes. Pictures are read each time they are drawn: nothing else is cached, but for
// the full-screen ones while a desktop window shows the picture larger (crisp_picture_kept).
SDL_Surface* load_picture(const char* name);
