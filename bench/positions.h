// positions.h: positions for the engine's tools, set up from boards as the game holds them.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "engine.h"
#include "units.h"

// The side to move as the game numbers it: 1 white, 2 black.
inline int side_to_move(const Engine_position& position)
{
    return position.colour + 1;
}

// The moves of the side to move in reading order: by the unit's square, row by row, then by
// direction (x + 1 and y + 1 first, x - 1 and y - 1 last) and distance. The tools' random choices
// and the reference player's ties go by this order, not by the engine's own, so that their games
// stay the same whatever order the engine lists moves in.
inline int moves_in_reading_order(const Engine_position& position, Engine_move* moves, int which)
{
    int count = generate_moves(&position, moves, which);
    auto key = [](Engine_move move) {
        int x = engine_x(move.from), y = engine_y(move.from);
        int dx = engine_x(move.to) - x, dy = engine_y(move.to) - y;
        int direction = (dx < 0) + 2 * (dy < 0);
        return ((y * 9 + x) * 4 + direction) * 8 + std::abs(dy);
    };
    std::sort(moves, moves + count, [&](Engine_move a, Engine_move b) { return key(a) < key(b); });
    return count;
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
