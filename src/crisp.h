// crisp.h: the game's picture drawn again at two or three times its layout's size, from the
// larger sets of pictures, for a desktop window that shows it larger than the layout.
#pragma once

#include <SDL/SDL.h>

// The drawing the view does on its pictures, told as it is done: what was drawn where, so that
// it can be drawn again at a larger size. Each of them does nothing until crisp_start(1).
// A picture read from the picture directory, by its name.
void crisp_picture_read(SDL_Surface* picture, const char* name);
// While the window shows the picture larger, a copy of the layout's full-screen picture of that
// name as it was read last, kept decoded while the scale lasts; NULL otherwise.
SDL_Surface* crisp_picture_kept(const char* name);
// A line of text rendered in the status line's font (panel 0) or the panel's (1), in the
// colour, over the background colour (shaded) or over nothing (background NULL).
void crisp_text_rendered(SDL_Surface* rendered, int panel, const char* text, SDL_Color colour,
                         const SDL_Color* background);
// The source, or its part (NULL for all of it), drawn at (x, y) of the target, within the
// target's clip rectangle.
void crisp_blit(SDL_Surface* source, const SDL_Rect* part, SDL_Surface* target, int x, int y);
// The surface shows the picture of that name with each pixel that the ground's picture shows
// alike made see-through by its colour key, as a unit alone is cut from its square.
void crisp_cut_out(SDL_Surface* cut, const char* picture, const char* ground);
// A rectangle of the target filled with a colour.
void crisp_fill(SDL_Surface* target, const SDL_Rect* area, SDL_Color colour);

// Called by the window: 1 on X, where the window may show the picture larger; 0 elsewhere.
void crisp_start(int on);
// The game's picture was made afresh (a layout installed): nothing is on it yet. It is the
// view's screen from now on.
void crisp_forget_screen(SDL_Surface* picture);
// The scale to show the picture at in a window width pixels across, for a picture of the
// layout's width: 1 up to its own size, then 2 up to twice, 3 beyond.
int crisp_scale_for(int shown_width, int picture_width);
// The game's picture at the scale, in its own colours, drawn whole again when the scale
// changes; NULL for scale 1, or where the layout has no larger set of pictures. The scale it
// shows at in *scale.
SDL_Surface* crisp_shown(int wanted, int* scale);
