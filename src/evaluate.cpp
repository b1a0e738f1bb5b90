// evaluate.cpp: material first, then the men's way to the far row and the squares that guard it.
#include "evaluate.h"

#include "units.h"

enum { MAN_VALUE = 100, KING_VALUE = 290 };

// A man's bonus by how many rows it has come from its own back row (0 to 6; 7 is crowned).
static const int advance_bonus[8] = {0, 1, 3, 6, 10, 16, 24, 0};

// The four central squares a unit holds, with a smaller bonus for the ring around them.
static int centre_bonus(int x, int y)
{
    int dx = x < 5 ? 4 - x : x - 5;
    int dy = y < 5 ? 4 - y : y - 5;
    int distance = dx > dy ? dx : dy;
    return distance == 0 ? 6 : distance == 1 ? 3 : 0;
}

int evaluate(const Engine_position* position)
{
    int score[3] = {0, 0, 0};
    int units[3] = {0, 0, 0};
    int men_on_back_row[3] = {0, 0, 0};
    for (int y = 1; y <= 8; y++)
        for (int x = 1 + y % 2; x <= 8; x += 2) {
            int code = position->square[engine_square(x, y)];
            if (code == EMPTY)
                continue;
            int side = code <= WHITE_KING ? 1 : 2;
            units[side]++;
            if (code == WHITE_KING || code == BLACK_KING) {
                score[side] += KING_VALUE + centre_bonus(x, y);
                continue;
            }
            int rows = side == 1 ? y - 1 : 8 - y;
            score[side] += MAN_VALUE + advance_bonus[rows] + centre_bonus(x, y);
            if (rows == 0)
                men_on_back_row[side]++;
        }
    int own = position->side, other = 3 - own;
    if (units[own] == 0)
        return -ENGINE_WIN;
    if (units[other] == 0)
        return ENGINE_WIN;
    // Men at home keep the enemy's men from being crowned, while the board is full.
    for (int side = 1; side <= 2; side++)
        if (units[1] + units[2] > 12)
            score[side] += 4 * men_on_back_row[side];
    int difference = score[own] - score[other];
    // The side ahead trades down: the same lead counts for more on an emptier board.
    int total = units[1] + units[2];
    return difference + difference * (24 - (total < 24 ? total : 24)) / 48;
}
