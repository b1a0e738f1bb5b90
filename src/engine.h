// engine.h: the computer's own copy of a position, the moves the rules allow on it, and making
// one. Plain arithmetic: no SDL, and nothing of the game's globals is written.
#pragma once

// A square of the position is one of the 32 playable squares, bit 4 * (y - 1) + (x - 1) / 2 of a
// word for board square (x, y), so that a row is four bits.
enum { ENGINE_SQUARES = 32 };

// The most moves a side can have. A loaded save may hold more than twelve units a side: k kings
// have at most k * 13 targets and only 32 - k empty squares to go to, never more than 247.
enum { ENGINE_MOST_MOVES = 256 };

// The position: each colour's men and kings as bit boards (colour 0 white, 1 black), the colour
// to move, two independent hash words of the units and the colour to move, kept up to date by
// every move, and the units counted by kind. Each bit board fits one register of a 32-bit
// processor.
struct Engine_position {
    unsigned int men[2], kings[2];
    unsigned int key, lock;
    unsigned char colour;
    unsigned char men_count[2], kings_count[2];
};

// One move: the unit's square, the target square, the units it takes and what they are worth to
// the move order (2 a man, 5 a king); crowned 1 when a man reaches its far row. One word, copied
// as one.
struct Engine_move {
    unsigned int from : 5, to : 5, taken : 5, gain : 7, crowned : 1;
};

// The square of board square (x, y), 1 to 8; -1 for a white square, where no unit stands, or one
// off the board. And back.
int engine_square(int x, int y);
int engine_x(int square);
int engine_y(int square);

// The position of a board of unit codes, field[x][y] as the game keeps it, with the side to
// move: 1 white, 2 black.
void set_position(Engine_position* position, const int board[9][9], int side);

// The unit code (units.h) on a square; EMPTY on one that is not a square of the position.
int unit_on(const Engine_position* position, int square);

// What generate_moves lists.
enum { ENGINE_ALL_MOVES = 0, ENGINE_CAPTURES = 1, ENGINE_CAPTURES_AND_CROWNINGS = 2 };

// The moves of the side to move, in a fixed order: men's captures, then men's steps, then the
// kings' moves, each by square. Returns their number; *steps (when given) grows by the squares
// the kings looked along.
int generate_moves(const Engine_position* position, Engine_move* moves, int which,
                   long* steps = 0);

// 1 when the side to move has a unit that can move.
int can_move(const Engine_position* position);

// Carries the move out: the unit goes, what it passes is taken, a man on the far row is crowned,
// the hash words and counts follow, and the other side is to move.
void make_move(Engine_position* position, Engine_move move);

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
