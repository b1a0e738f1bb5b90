// sound.h: the desktop game's sounds: which one a command's report calls for, and playing it on
// an audio device opened only while a sound plays.
#pragma once

#include "game_in_play.h"

enum {
    SOUND_NONE = 0,
    SOUND_STEP,     // a unit of the player's moved without taking
    SOUND_CAPTURE,  // a unit was taken
    SOUND_CROWN,    // a man was crowned
    SOUND_COMPUTER, // the computer moved without taking or crowning
    SOUND_WIN,      // the player won: white in a game against the computer, either side of two
    SOUND_LOSS,     // the computer won
    SOUND_COUNT
};

// The file each sound is read from, from within the layout's picture directory.
extern const char* const sound_files[SOUND_COUNT];

// The sound the report calls for: of all it shows, the strongest, in the order an ended game, a
// crowning, a capture, the computer's move, a step; SOUND_NONE when it moves no unit.
int sound_of_report(const Turn_report* report);

// Plays the sound, cutting short one that still plays, while sound is on in a game that offers
// it (preferences.h); a desktop build's and the page's only. The first sound of all reads the
// files, and each opens the audio device when it is closed. A device that cannot open leaves the
// game silent for the rest of the run, with nothing said; a missing or unreadable file, that
// sound silent. In the page, a sound asked for before the player's first click or key is left
// out (the browser starts no audio before one).
void play_sound(int sound);

// The readers' wait task (set_wait_task, platform.h): with a sound played out, closes the audio
// device and returns -1, as with none open; otherwise the milliseconds to look again.
long settle_sound();

// 1 while the audio device is open.
int sound_device_open();

// As the process starts: the device closed, no file read, no failure remembered.
void forget_sound();
