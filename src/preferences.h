// preferences.h: the desktop player's own choices of how the game feels, set in the
// configuration menu: sounds and moves that slide. The console has neither, so both are off there.
#pragma once

// 1 while moves make their sounds.
int sound_on();
void set_sound_on(int on);

// 1 while a moved unit slides to its square and taken units fade; 0 for a board that stands still.
int slides_on();
void set_slides_on(int on);

// As the process starts: both on in a desktop build, off in the console's.
void forget_preferences();
