// engine.h: the computer's own copy of a position, the moves the rules allow on it, and making
// one. Plain arithmetic: no SDL, and nothing of the game's globals is written.
#pragma once

// A square of the position is a mailbox index: two border rows and columns around the board
// let a man look two squares ahead and a king walk to the edge without a bounds test.
enum { ENGINE_WIDTH = 12, ENGINE_SQUARES = 144, ENGINE_OFF_BOARD = 7 };

// The most moves a side can have. A loaded save may hold more than twelve units a side: k kings
// have at most k * 13 targets and only 32 - k empty squares to go to, never more than 247.
enum { ENGINE_MOST_MOVES = 256 };

// The board by unit code (0 to 4, ENGINE_OFF_BOARD around it) and the side to move: 1 white,
// 2 black.
struct Engine_position {
    signed char square[ENGINE_SQUARES];
    int side;
};

// One move: the unit's square, the target square and how many units it takes.
struct Engine_move {
    unsigned char from, to;
    unsigned char taken;
};

// Square index of board square (x, y), 1 to 8; and back.
int engine_square(int x, int y);
int engine_x(int square);
int engine_y(int square);

// The position of a board of unit codes, field[x][y] as the game keeps it, with the side to move.
void set_position(Engine_position* position, const int board[9][9], int side);

// Every move the side to move may make; returns their number. Captures only when only_captures.
int generate_moves(const Engine_position* position, Engine_move* moves, int only_captures);

// 1 when the side to move has a unit that can move.
int can_move(const Engine_position* position);

// 1 when the move takes a man to its far row, where it is crowned.
int crowns(const Engine_position* position, Engine_move move);

// Carries the move out: the unit goes, what it passes is taken, a man on the far row is
// crowned, and the other side is to move.
void make_move(Engine_position* position, Engine_move move);

// The search's own copy of a position: the 32 playable squares as the bits of a word, bit
// 4 * (y - 1) + (x - 1) / 2 for square (x, y), so that a row is four bits. Colour 0 is white,
// 1 black. It carries two hash words of its own, kept up to date by every move, and its units
// counted by kind. Each bit board fits one register of a 32-bit processor.
enum { BOARD_SQUARES = 32 };

struct Engine_board {
    unsigned int men[2], kings[2];
    unsigned int key, lock;         // two independent hash words of units and side
    unsigned char side;             // the colour to move
    unsigned char men_count[2], kings_count[2];
};

// A move on the board: bit squares, the units it takes and what they are worth to the move
// order (2 a man, 5 a king); crowned 1 when a man reaches its far row. One word, copied as one.
struct Board_move {
    unsigned int from : 5, to : 5, taken : 5, gain : 7, crowned : 1;
};

// One diagonal step of every bit of a set, up the rows (white's men's way) or down them (black's),
// to the right (x + 1) or left: the masks keep a square from wrapping round to the other edge.
inline unsigned int step_up_right(unsigned int bits)
{
    return ((bits & 0x07070707u) << 5) | ((bits & 0xF0F0F0F0u) << 4);
}
inline unsigned int step_up_left(unsigned int bits)
{
    return ((bits & 0x0F0F0F0Fu) << 4) | ((bits & 0xE0E0E0E0u) << 3);
}
inline unsigned int step_down_right(unsigned int bits)
{
    return ((bits & 0x07070707u) >> 3) | ((bits & 0xF0F0F0F0u) >> 4);
}
inline unsigned int step_down_left(unsigned int bits)
{
    return ((bits & 0x0F0F0F0Fu) >> 4) | ((bits & 0xE0E0E0E0u) >> 5);
}

// The square of the lowest set bit, by de Bruijn's sequence: a multiply, not a loop.
extern const unsigned char lowest_bit_squares[32];
inline int lowest_bit(unsigned int bits)
{
    return lowest_bit_squares[((bits & (0u - bits)) * 0x077CB531u) >> 27];
}

// What board_moves lists.
enum { BOARD_ALL_MOVES = 0, BOARD_CAPTURES = 1, BOARD_CAPTURES_AND_CROWNINGS = 2 };

// The bit square of a mailbox square, -1 off the playable squares; and back.
int board_bit(int square);
int board_square(int bit);

// The board of a position, hash words included.
void set_board(Engine_board* board, const Engine_position* position);

// The moves of the side to move, in a fixed order: men's moves before kings', by square.
// Returns their number; *steps (when given) grows by the squares the kings looked along.
int board_moves(const Engine_board* board, Board_move* moves, int which, long* steps);

// Carries the move out: what it passes is taken, a man on the far row is crowned, the hash
// words and counts follow, and the other side is to move.
void make_board_move(Engine_board* board, Board_move move);

// The same move as the rules code has it.
Engine_move engine_move(Board_move move);
