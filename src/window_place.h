// window_place.h: where the game's window stands on the X screen: noted before full-screen, so
// that leaving full-screen puts it back there.
#pragma once

// Notes where the window stands now, the top-left corner of its picture on the screen. Nothing
// without an X window (the console, SDL's dummy driver).
void note_window_place();

// The window moved back to the place last noted, if it stands elsewhere; the note is then
// forgotten. Nothing when no place was noted.
void put_window_back();
