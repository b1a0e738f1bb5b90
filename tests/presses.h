// presses.h: button and key presses pushed onto SDL's queue, shared by the tests, the scripted
// game and the benchmark. SDL only, no test library.
#pragma once

#include <cstddef>
#include <vector>

// Adds a batch to the queue in one step, so a reader on another thread never finds half of it.
// A number from 0 up is a joystick button, as the console gives it; a negative one is a desktop
// key, -SDLK_...
void push_presses(const int* presses, size_t count);
void push_presses(const std::vector<int>& presses);
