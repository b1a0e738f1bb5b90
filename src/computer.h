// computer.h: the computer's choice: the move the search makes for a side, and whether a side
// can move at all.
#pragma once

struct Computer_move {
    int from_x, from_y;
    int to_x, to_y;
};

// The move the search chooses for the side (1 white, 2 black) on the board as it stands, at the
// level: 1 with its squares in *move, 0 when the side has none.
int computer_move(int side, int level, Computer_move* move);

// The program's call before each search at a level, white's hint and the computer's own move
// alike: the desktop readies its endings' tables there.
void set_before_search(void (*ready)(int level));

// 1 when the side has a unit that can move.
int has_move(int side);
