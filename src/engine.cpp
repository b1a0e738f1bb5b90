// engine.cpp: the position, its moves by the game's rules, and making a move.
#include "engine.h"

#include "units.h"

// The four diagonal steps in the mailbox: down-right, down-left, up-right, up-left.
// White's men go down the rows (the first two), black's up (the last two).
static const int diagonal_steps[4] = {ENGINE_WIDTH + 1, ENGINE_WIDTH - 1, -ENGINE_WIDTH + 1,
                                      -ENGINE_WIDTH - 1};

// Which codes each side owns and which it takes; the off-board code is neither.
static const unsigned char is_own[3][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}};
static const unsigned char is_enemy[3][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0, 0}};

int engine_square(int x, int y)
{
    return (y + 1) * ENGINE_WIDTH + x + 1;
}

int engine_x(int square)
{
    return square % ENGINE_WIDTH - 1;
}

int engine_y(int square)
{
    return square / ENGINE_WIDTH - 1;
}

void set_position(Engine_position* position, const int board[9][9], int side)
{
    for (int i = 0; i < ENGINE_SQUARES; i++)
        position->square[i] = ENGINE_OFF_BOARD;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            int code = board[x][y];
            position->square[engine_square(x, y)] =
                (signed char)(code >= WHITE_MAN && code <= BLACK_KING ? code : EMPTY);
        }
    position->side = side;
}

static void add(Engine_move* moves, int* count, int from, int to, int taken)
{
    Engine_move* move = &moves[(*count)++];
    move->from = (unsigned char)from;
    move->to = (unsigned char)to;
    move->taken = (unsigned char)taken;
}

// A man steps one square forward or jumps an enemy unit two squares forward.
static void man_moves(const Engine_position* position, int from, Engine_move* moves, int* count,
                      int only_captures)
{
    const signed char* square = position->square;
    int side = position->side;
    int first = side == 1 ? 0 : 2;
    for (int i = first; i < first + 2; i++) {
        int step = diagonal_steps[i];
        int next = square[from + step];
        if (next == EMPTY) {
            if (!only_captures)
                add(moves, count, from, from + step, 0);
        } else if (is_enemy[side][next] && square[from + 2 * step] == EMPTY) {
            add(moves, count, from, from + 2 * step, 1);
        }
    }
}

// A king goes along a diagonal to any empty square, taking every enemy it passes; never over
// its own units, nor over two occupied squares side by side.
static void king_moves(const Engine_position* position, int from, Engine_move* moves, int* count,
                       int only_captures)
{
    const signed char* square = position->square;
    int side = position->side;
    for (int i = 0; i < 4; i++) {
        int step = diagonal_steps[i];
        int previous = EMPTY;
        int taken = 0;
        for (int to = from + step;; to += step) {
            int code = square[to];
            if (code == ENGINE_OFF_BOARD || is_own[side][code])
                break;
            if (code != EMPTY) {
                if (previous != EMPTY)
                    break;
                taken++;
            } else if (taken || !only_captures) {
                add(moves, count, from, to, taken);
            }
            previous = code;
        }
    }
}

int generate_moves(const Engine_position* position, Engine_move* moves, int only_captures)
{
    int count = 0;
    int man = position->side == 1 ? WHITE_MAN : BLACK_MAN;
    int king = man + 1;
    for (int y = 1; y <= 8; y++)
        for (int x = 1 + y % 2; x <= 8; x += 2) {
            int from = engine_square(x, y);
            int code = position->square[from];
            if (code == man)
                man_moves(position, from, moves, &count, only_captures);
            else if (code == king)
                king_moves(position, from, moves, &count, only_captures);
        }
    return count;
}

int can_move(const Engine_position* position)
{
    Engine_move moves[ENGINE_MOST_MOVES];
    return generate_moves(position, moves, 0) > 0;
}

int crowns(const Engine_position* position, Engine_move move)
{
    int code = position->square[move.from];
    int row = engine_y(move.to);
    return (code == WHITE_MAN && row == 8) || (code == BLACK_MAN && row == 1);
}

void make_move(Engine_position* position, Engine_move move)
{
    int crowned = crowns(position, move);
    signed char* square = position->square;
    int code = square[move.from];
    int distance = move.to - move.from;
    if (code == WHITE_KING || code == BLACK_KING) {
        int step = distance > 0 ? (distance % (ENGINE_WIDTH + 1) == 0 ? ENGINE_WIDTH + 1
                                                                     : ENGINE_WIDTH - 1)
                                : (distance % (ENGINE_WIDTH + 1) == 0 ? -ENGINE_WIDTH - 1
                                                                     : -ENGINE_WIDTH + 1);
        for (int passed = move.from; passed != move.to; passed += step)
            square[passed] = EMPTY;
    } else {
        square[move.from] = EMPTY;
        // A jump is two diagonal steps: the square between is taken.
        if (move.taken)
            square[move.from + distance / 2] = EMPTY;
        if (crowned)
            code++;
    }
    square[move.to] = (signed char)code;
    position->side = 3 - position->side;
}
