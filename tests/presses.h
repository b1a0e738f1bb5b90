// presses.h: button and key presses pushed onto SDL's queue, shared by the tests, the scripted
// game and the benchmark; and the cursor put on a square. No test library.
#pragma once

#include <cstddef>
#include <vector>

// Adds a batch to the queue in one step, so a reader on another thread never finds half of it.
// A number from 0 up is a joystick button, as the console gives it; a negative one is a desktop
// key, -SDLK_...
void push_presses(const int* presses, size_t count);
void push_presses(const std::vector<int>& presses);

// The mouse's events at pixels of the window, in one batch, as the desktop's window gives them:
// the left button pressed, moved while it is held, let go; the right button pressed; the pointer
// moved with no button held.
enum Mouse_act { MOUSE_PRESS, MOUSE_DRAG, MOUSE_RELEASE, MOUSE_RIGHT, MOUSE_HOVER };
struct Mouse_event {
    Mouse_act act;
    int x, y;
};
void push_mouse(const std::vector<Mouse_event>& events);

// The cursor put straight on square (x, y) and drawn, as the hint and the computer put it: the
// command 's' of the side to move.
void put_cursor(int x, int y);
