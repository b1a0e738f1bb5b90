// positions.h: positions for the engine's tools, set up from boards as the game holds them.
#pragma once

#include "engine.h"
#include "units.h"

// The side to move as the game numbers it: 1 white, 2 black.
inline int side_to_move(const Engine_position& position)
{
    return position.colour + 1;
}

// The new-game board, white to move.
inline Engine_position new_game_position()
{
    int board[9][9] = {};
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if ((x + y) % 2 == 1)
                board[x][y] = y <= 3 ? WHITE_MAN : y >= 6 ? BLACK_MAN : EMPTY;
    Engine_position position;
    set_position(&position, board, 1);
    return position;
}

// A position from its rows as a save has them, row 1 first, eight unit codes a row.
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
