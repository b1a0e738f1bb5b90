// preferences.h: the desktop player's own choices of how the game feels, set in the
// configuration menu: sounds and moves that slide. The console has neither, so both are off there.
#pragma once

// 1 while moves make their sounds.
int sound_on();
void set_sound_on(int on);

// 1 while a moved unit slides to its square and taken units fade; 0 for a board that stands still.
int slides_on();
void set_slides_on(int on);

// The file of the choices, beside the save: "sound on" or "sound off", then "slides on" or
// "slides off", a line each.
extern const char* const preferences_name;
// Start-up of a desktop build, once the save is located: the choices kept in the file, where it
// holds them; a missing or unreadable file, or a line of anything else, leaves the build's own.
void read_preferences();
// Writes both choices to the file, as the save is written: 1 on success; 0, said on standard
// error, when it could not be written (the choices hold for this run).
int keep_preferences();

// 1 when the configuration menu offers the choices and the game plays its sounds: in a desktop
// build with the computer's switch on, which start-up offers. Without the switch the game keeps
// its menu, its screen and its silence as they always were.
int preferences_offered();
void offer_preferences();

// As the process starts: both on in a desktop build, off in the console's; nothing offered.
void forget_preferences();
