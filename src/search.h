// search.h: the computer's choice of a move: alpha-beta to a fixed depth within a node budget.
#pragma once

#include "engine.h"

// What a search may spend: full plies, and positions visited. Never time, so that the same
// position and settings always give the same move, on any machine.
struct Search_settings {
    int depth;
    long nodes;
};

// Its answer: found 0 when the side to move has no move; the score is the side to move's.
struct Search_result {
    int found;
    Engine_move move;
    int score;
    int depth;
    long nodes;
};

// The settings of the computer's levels 1 (quick) to 3 (strongest).
Search_settings level_settings(int level);

void search(Search_result* result, const Engine_position* position, Search_settings settings);
