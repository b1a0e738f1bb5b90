// search.h: the computer's choice of a move: principal variation search by iterative deepening,
// with a transposition table, within a budget of plies, positions and counted work.
#pragma once

#include "engine.h"

// What a search may spend: full plies, positions visited, and work, counted in units that each
// stand for a bounded number of instructions (a position visited, a move listed or looked at, a
// square a king looked along), so that the budget holds on any board, full of kings or not.
// Never time, so that the same position and settings always give the same move, on any machine.
// table_bits sizes the transposition table (2 to that power entries of 8 bytes); endings 1 has
// the search read the endings' tables, where a desktop build has them at hand (endings.h).
struct Search_settings {
    int depth;
    long nodes;
    long work;
    int table_bits;
    int endings;
};

// Its answer: found 0 when the side to move has no move; the score is the side to move's, the
// depth the deepest finished (0 when none did and the move is the best-ordered one).
struct Search_result {
    int found;
    Engine_move move;
    int score;
    int depth;
    long nodes;
    long work;
};

// The settings of the computer's levels 1 (quick) to 3 (the console's strongest), and the
// desktop's 4 and 5.
Search_settings level_settings(int level);

// The best move for the side to move, white or black. Nothing of one search is kept for the
// next: the same position and settings give the same answer whatever was searched before.
void search(Search_result* result, const Engine_position* position, Search_settings settings);

// The margin, in points, within which a level's move on the position may vary from its best
// (variety, on the desktop), while the board holds VARIED_UNITS units or more (before the first
// capture): some points at levels 1 and 2, 0 at level 3 (only among moves scored equal); -1 for
// none: later in the game, and always at levels 4 and 5.
enum { VARIED_UNITS = 24 };
int level_margin(int level, const Engine_position* position);

// The search's move, or with the seed (desktop builds) and a margin of 0 or more one of the root
// moves that the last finished depth scores within the margin of the best, chosen by the seed
// and the position, so that the same seed and position give the same move. A won or lost score,
// or an ending from the tables, is never varied. The console's build has no variety: this is
// search() itself.
void search_varied(Search_result* result, const Engine_position* position,
                   Search_settings settings, int margin, unsigned int seed);
