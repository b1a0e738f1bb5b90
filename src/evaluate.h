// evaluate.h: how good a position looks to the side to move, in whole points.
#pragma once

#include "engine.h"

// A won game is worth this much, less the plies it takes; every other score stays well below.
enum { ENGINE_WIN = 30000 };

// The side to move's view of the position; -ENGINE_WIN when it has no unit left.
int evaluate(const Engine_position* position);
