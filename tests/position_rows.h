// position_rows.h: an engine position from its rows as a save has them, row 1 first, eight unit
// codes a row; shared by the computer's tests and its cost benchmark. The engine alone: no SDL.
#pragma once

#include "engine.h"

inline Engine_position position_of(const char* rows, int side)
{
    int board[9][9] = {};
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            board[x][y] = rows[(y - 1) * 8 + x - 1] - '0';
    Engine_position position;
    set_position(&position, board, side);
    return position;
}
