// units.h: the unit codes of one square of the board, shared by the game and the computer's
// engine, which needs nothing else of the game (and no SDL).
#pragma once

enum { EMPTY = 0, WHITE_MAN = 1, WHITE_KING = 2, BLACK_MAN = 3, BLACK_KING = 4 };
