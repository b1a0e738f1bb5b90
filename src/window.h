// window.h: the window that shows the game's picture on the desktop: its size, full-screen, the
// picture scaled into it, and where a point of it falls in the picture.
#pragma once

#include <SDL/SDL.h>

// Opens the video mode of a layout; returns the surface the game draws on, its picture. On an X
// desktop the picture is a surface of its own, scaled into a window the player may resize; on
// the console and with SDL's dummy driver it is the video surface itself.
SDL_Surface* open_screen(int width, int height, int depth);

// Asks the display to change between window and full-screen; 1 when it did. On X, full-screen
// fills the screen at the desktop's own resolution, the picture scaled into it.
int toggle_fullscreen();
// Full-screen (1) or a window (0), toggled only when the display shows the other; 1 when it
// shows what was asked.
int set_fullscreen(int on);
// Full-screen on or off as the configuration menu's entry switches it, with its log line,
// "Conf: Switch Fullscreen On" or "... Off", the way asked.
void switch_fullscreen();
// 1 while the display shows the game full-screen: after a toggle that the display made, and until
// a layout's video mode opens in a window again (on X the window stays full-screen).
int is_fullscreen();

// Shows the rectangle of the picture that changed: on X scaled into the window, only where it
// covers; elsewhere the whole video surface is flipped, as on the console.
void present_picture(const SDL_Rect* changed);

// Takes a window event that the game's readers never see: a resize (the window opened again at
// the new size) or an exposure (the picture shown whole again). 1 when it took the event. The
// work waits for settle_window, so that a storm of resizes costs one.
int take_window_event(const SDL_Event* event);
// Does what the window events taken asked for: called once the queue holds no more.
void settle_window();
// The milliseconds until the queue must be looked at again, for a part of the picture shown
// whose presentation waits for the next frame (sdl12-compat); -1 when none waits.
int window_present_wait();

// A point of the window, (*x, *y), becomes the pixel of the game's picture it shows: 1, or 0
// when it falls outside the picture (in a bar beside it, or off the window).
int window_to_game(int* x, int* y);
// The same for a window and a picture of the given sizes: the picture scaled to fit, its aspect
// kept, centred between bars.
int window_point_to_picture(int window_width, int window_height, int picture_width,
                            int picture_height, int* x, int* y);

// The window's size as the player left it, and the size the next window opens at (0 for the
// layout's own). Every window size, the first's or a resize's, is capped at what the screen and
// SDL can hold: under 16384 a side and no more than the screen; one the display still refuses
// gives way to the layout's own size.
void window_size(int* width, int* height);
void start_window_size(int width, int height);
// 1 when the first window could not open at the size start_window_size gave and opened at the
// layout's own instead.
int kept_window_refused();
// The size capped as above, for a screen of the given size (0 for one not known).
void cap_window_size(int* width, int* height, int screen_w, int screen_h);
