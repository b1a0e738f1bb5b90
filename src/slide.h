// slide.h: moves that slide on a desktop: a moved unit glides to its square while the units it
// took fade, and a dragged unit follows the pointer; all laid over what the view draws and taken
// off again, so that the picture a command leaves is the one it leaves without them.
#pragma once

#include "command.h"
#include "game_in_play.h"

// The board as it stands before a command is taken: what its report is compared with to find
// the move it made.
void remember_board();

// A command's report played back as show_turn_report plays it (command NULL for the computer's):
// a unit it moved slides from where it stood, or where the pointer dropped it, to its square in
// about a fifth of a second, and the units it took fade out; a unit chosen by the pointer follows
// the pointer from then on, and a drop that moves nothing sends it back to its square. Any key
// or click waiting ends a slide at once and stays for the reader. With slides off (slides_on),
// on the console, or with no move or drag in it, the report is played back as ever.
void show_sliding_report(const Command* command, const Turn_report* report);

// The length of a slide from one square to another, in milliseconds; its frames come 60 a second
// at most.
enum { SLIDE_TIME = 200, SLIDE_FRAME_RATE = 60 };
// The frames a second a slide draws: the display's refresh rate where X tells it, 60 at most,
// and 60 where it is not known.
int slide_frame_rate();

// Called as each frame of a slide begins to be drawn (0) and once it has been presented (1),
// with the milliseconds since the slide began: for the benchmark and the tests.
extern void (*slide_frame_hook)(int phase, int elapsed);

// Nothing dragged, as the process starts.
void forget_slides();
