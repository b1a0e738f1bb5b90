// evaluate.h: how good a position looks to the side to move, in whole points (a man is about
// 100).
#pragma once

#include "engine.h"

// A won game is worth this much, less the plies it takes; every other score stays well below.
enum { ENGINE_WIN = 30000 };

// The side to move's view of the board; -ENGINE_WIN when it has no unit left, ENGINE_WIN when
// the other side has none.
int evaluate(const Engine_position* position);

// The evaluation's weights, in points, by white's view (black's are the same turned half round):
// each man and king by its square, early and late in the game; the men on the home row as a
// pattern; men whose way to the far row is free; the squares kings can move to; trading down
// when ahead; the move; men the other side can take.
enum {
    WEIGHT_MAN_EARLY = 0,
    WEIGHT_MAN_LATE = 32,
    WEIGHT_KING_EARLY = 64,
    WEIGHT_KING_LATE = 96,
    WEIGHT_HOME_ROW_EARLY = 128,
    WEIGHT_HOME_ROW_LATE = 144,
    WEIGHT_RUNAWAY = 160,           // by rows to go, 1 to 4
    WEIGHT_RUNAWAY_KINGS = 164,     // sixteenths of it kept when the other side has kings
    WEIGHT_KING_ROOM_EARLY = 165,
    WEIGHT_KING_ROOM_LATE = 166,
    WEIGHT_KING_SHUT_IN = 167,
    WEIGHT_TRADE = 168,
    WEIGHT_TEMPO = 169,
    WEIGHT_THREAT_ONE = 170,
    WEIGHT_THREAT_TWO = 171,
    EVALUATION_WEIGHTS = 172
};

// With on 1, the weights of the desktop's levels 4 and 5 from the next evaluation on; with 0,
// those of levels 1 to 3. The console's build and the tuning's have one set, for every level.
void evaluate_for_levels_four_and_five(int on);

// The weights: fixed in the game; a tuning build (KORVAN_TUNING) may change them and then calls
// evaluation_weights_changed().
#ifdef KORVAN_TUNING
extern int evaluation_weights[EVALUATION_WEIGHTS];
void evaluation_weights_changed();
#endif
