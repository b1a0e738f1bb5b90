// benchmark.h: the benchmark's subjects, each measuring its operations and adding its rows and
// notes to the table, in the order the table shows them.
#pragma once

#include <string>

// drawing.cpp: full redraws in both layouts, a cursor step and the status line.
void measure_drawing();

// turns.cpp: the move command, from the B press to the turn handler's return.
void measure_move_commands();
// The pointer's motions over the window, with no button held and during a drag.
void measure_pointer_motion();

// computer_game.cpp: a computer game's marks in both layouts, beside plain square redraws, and
// the hint beside the computer's own search at each level.
void measure_computer_game();

// save_load.cpp: save() and load() beside plain file writes and reads.
void measure_save_and_load();

// input.cpp: the readers' waits for a button, beside a bare program that only sleeps. Gives the
// bare program's peak resident memory in kilobytes.
double measure_waits(const std::string& start_directory);
// The bare program itself, the child that the waits run beside.
int bare_wait(const char* start_directory, double seconds);

// memory.cpp: a scripted whole game, then a long run of commands, in a child.
void measure_memory(const std::string& start_directory, double bare_peak_kilobytes);
// The child itself.
int scripted_game(const char* start_directory, long commands);

// scaled_window.cpp: on a 3840 x 2160 virtual X screen, a square's redraw in an 800 x 600 window
// and in full-screen, the whole board in full-screen, and the wait with the picture scaled.
void measure_scaled_window(const std::string& start_directory);
// The child itself, on the screen that DISPLAY names.
int scaled_window(const char* start_directory, int runs);

// slides.cpp: on a 1920 x 1080 virtual X screen, full-screen, each frame of a moved unit's slide
// and each step of a dragged unit, and the frames a second.
void measure_slides(const std::string& start_directory);
// The child itself, on the screen that DISPLAY names.
int slides_child(const char* start_directory, int runs);
