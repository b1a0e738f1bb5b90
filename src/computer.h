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

// Variety (the desktop's): with on 1, each move of the computer (and the hint) may be any the
// level's search scores within its margin (search.h), chosen by the seed and the position; with
// on 0, the level's one best move, as the console plays. Off until the program says.
void vary_computer_moves(int on, unsigned int seed);

// 1 when the side has a unit that can move.
int has_move(int side);
