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

// ---- The search's board -------------------------------------------------------------------------

enum { NO_SQUARE = 255 };

static int board_tables_ready;
static signed char bit_of_square[ENGINE_SQUARES];
static unsigned char square_of_bit[BOARD_SQUARES];
// The squares along each diagonal from each square, nearest first, NO_SQUARE after the last.
static unsigned char rays[4][BOARD_SQUARES][8];
// The squares strictly between two squares of one diagonal; 0 for any other pair.
static unsigned int between[BOARD_SQUARES][BOARD_SQUARES];
// Hash words by kind (white man, white king, black man, black king) and square, and for black
// to move.
static unsigned int unit_keys[4][BOARD_SQUARES], unit_locks[4][BOARD_SQUARES];
static unsigned int side_key, side_lock;

// The square of a single bit, by de Bruijn's sequence: a multiply, not a loop.
const unsigned char lowest_bit_squares[32] = {0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20,
                                              15, 25, 17, 4,  8,  31, 27, 13, 23, 21, 19,
                                              16, 7,  26, 12, 18, 6,  11, 5,  10, 9};

static int bit_index(unsigned int single_bit)
{
    return lowest_bit_squares[(single_bit * 0x077CB531u) >> 27];
}

// A fixed sequence of pseudo-random words, the same on every machine.
static unsigned int next_random(unsigned int* state)
{
    unsigned int x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

static void build_board_tables()
{
    for (int i = 0; i < ENGINE_SQUARES; i++)
        bit_of_square[i] = -1;
    for (int bit = 0; bit < BOARD_SQUARES; bit++) {
        int y = bit / 4 + 1;
        int x = 2 * (bit % 4) + (y % 2 ? 2 : 1);
        square_of_bit[bit] = (unsigned char)engine_square(x, y);
        bit_of_square[engine_square(x, y)] = (signed char)bit;
    }
    for (int bit = 0; bit < BOARD_SQUARES; bit++)
        for (int direction = 0; direction < 4; direction++) {
            int length = 0;
            unsigned int passed = 0;
            for (int square = square_of_bit[bit] + diagonal_steps[direction];
                 bit_of_square[square] >= 0; square += diagonal_steps[direction]) {
                int to = bit_of_square[square];
                rays[direction][bit][length++] = (unsigned char)to;
                between[bit][to] = passed;
                passed |= 1u << to;
            }
            for (; length < 8; length++)
                rays[direction][bit][length] = NO_SQUARE;
        }
    unsigned int state = 0x9E3779B9u;
    for (int kind = 0; kind < 4; kind++)
        for (int bit = 0; bit < BOARD_SQUARES; bit++) {
            unit_keys[kind][bit] = next_random(&state);
            unit_locks[kind][bit] = next_random(&state);
        }
    side_key = next_random(&state);
    side_lock = next_random(&state);
    board_tables_ready = 1;
}

int board_bit(int square)
{
    if (!board_tables_ready)
        build_board_tables();
    return square >= 0 && square < ENGINE_SQUARES ? bit_of_square[square] : -1;
}

int board_square(int bit)
{
    if (!board_tables_ready)
        build_board_tables();
    return square_of_bit[bit];
}

void set_board(Engine_board* board, const Engine_position* position)
{
    if (!board_tables_ready)
        build_board_tables();
    for (int colour = 0; colour < 2; colour++) {
        board->men[colour] = board->kings[colour] = 0;
        board->men_count[colour] = board->kings_count[colour] = 0;
    }
    board->key = board->lock = 0;
    for (int bit = 0; bit < BOARD_SQUARES; bit++) {
        int code = position->square[square_of_bit[bit]];
        if (code < WHITE_MAN || code > BLACK_KING)
            continue;
        int colour = code >= BLACK_MAN;
        int king = code == WHITE_KING || code == BLACK_KING;
        if (king) {
            board->kings[colour] |= 1u << bit;
            board->kings_count[colour]++;
        } else {
            board->men[colour] |= 1u << bit;
            board->men_count[colour]++;
        }
        board->key ^= unit_keys[2 * colour + king][bit];
        board->lock ^= unit_locks[2 * colour + king][bit];
    }
    board->side = position->side == 2 ? 1 : 0;
    if (board->side) {
        board->key ^= side_key;
        board->lock ^= side_lock;
    }
}

// The far row of each colour's men.
static const unsigned int crowning_row[2] = {0xF0000000u, 0x0000000Fu};

static void add_board_move(Board_move* moves, int* count, int from, int to, int taken, int gain,
                           int crowned)
{
    Board_move* move = &moves[(*count)++];
    move->from = from & 31;
    move->to = to & 31;
    move->taken = taken & 31;
    move->gain = gain & 127;
    move->crowned = crowned & 1;
}

int board_moves(const Engine_board* board, Board_move* moves, int which, long* steps)
{
    int count = 0;
    int colour = board->side;
    unsigned int own = board->men[colour] | board->kings[colour];
    unsigned int enemy = board->men[1 - colour] | board->kings[1 - colour];
    unsigned int empty = ~(own | enemy);
    unsigned int far_row = crowning_row[colour];
    // The men: captures, then steps, each of the two directions at once for every man. The
    // directions are numbered as diagonal_steps; back is the way a target was reached from.
    unsigned int men = board->men[colour];
    unsigned int landings[2], targets[2];
    int back[2];
    if (colour == 0) {
        landings[0] = step_up_right(step_up_right(men) & enemy) & empty;
        landings[1] = step_up_left(step_up_left(men) & enemy) & empty;
        targets[0] = step_up_right(men) & empty;
        targets[1] = step_up_left(men) & empty;
        back[0] = 3, back[1] = 2;
    } else {
        landings[0] = step_down_right(step_down_right(men) & enemy) & empty;
        landings[1] = step_down_left(step_down_left(men) & enemy) & empty;
        targets[0] = step_down_right(men) & empty;
        targets[1] = step_down_left(men) & empty;
        back[0] = 1, back[1] = 0;
    }
    for (int way = 0; way < 2; way++)
        for (unsigned int bits = landings[way]; bits;) {
            unsigned int low = bits & (0u - bits);
            bits ^= low;
            int to = bit_index(low);
            int jumped = rays[back[way]][to][0];
            int gain = board->kings[1 - colour] & (1u << jumped) ? 5 : 2;
            add_board_move(moves, &count, rays[back[way]][jumped][0], to, 1, gain,
                           (low & far_row) != 0);
        }
    if (which != BOARD_CAPTURES)
        for (int way = 0; way < 2; way++) {
            unsigned int bits = targets[way];
            if (which == BOARD_CAPTURES_AND_CROWNINGS)
                bits &= far_row;
            while (bits) {
                unsigned int low = bits & (0u - bits);
                bits ^= low;
                int to = bit_index(low);
                add_board_move(moves, &count, rays[back[way]][to][0], to, 0, 0,
                               (low & far_row) != 0);
            }
        }
    // The kings, one by one along each diagonal: taking every enemy they pass, never over their
    // own units nor over two occupied squares side by side.
    int only_captures = which != BOARD_ALL_MOVES;
    long looked = 0;
    for (unsigned int kings = board->kings[colour]; kings;) {
        unsigned int low = kings & (0u - kings);
        kings ^= low;
        int from = bit_index(low);
        for (int direction = 0; direction < 4; direction++) {
            const unsigned char* ray = rays[direction][from];
            int taken = 0, gain = 0, after_unit = 0;
            for (int i = 0; ray[i] != NO_SQUARE; i++) {
                unsigned int bit = 1u << ray[i];
                looked++;
                if (own & bit)
                    break;
                if (enemy & bit) {
                    if (after_unit)
                        break;
                    taken++;
                    gain += board->kings[1 - colour] & bit ? 5 : 2;
                    after_unit = 1;
                } else {
                    if (taken || !only_captures)
                        add_board_move(moves, &count, from, ray[i], taken, gain, 0);
                    after_unit = 0;
                }
            }
        }
    }
    if (steps)
        *steps += looked;
    return count;
}

void make_board_move(Engine_board* board, Board_move move)
{
    int colour = board->side, other = 1 - colour;
    unsigned int from_bit = 1u << move.from, to_bit = 1u << move.to;
    int man_kind = 2 * colour;
    if (board->kings[colour] & from_bit) {
        board->kings[colour] ^= from_bit | to_bit;
        board->key ^= unit_keys[man_kind + 1][move.from] ^ unit_keys[man_kind + 1][move.to];
        board->lock ^= unit_locks[man_kind + 1][move.from] ^ unit_locks[man_kind + 1][move.to];
    } else {
        board->men[colour] ^= from_bit;
        board->key ^= unit_keys[man_kind][move.from];
        board->lock ^= unit_locks[man_kind][move.from];
        if (move.crowned) {
            board->kings[colour] |= to_bit;
            board->men_count[colour]--;
            board->kings_count[colour]++;
            man_kind++;
        } else {
            board->men[colour] |= to_bit;
        }
        board->key ^= unit_keys[man_kind][move.to];
        board->lock ^= unit_locks[man_kind][move.to];
    }
    if (move.taken) {
        unsigned int passed = between[move.from][move.to];
        int enemy_kind = 2 * other;
        for (unsigned int men = passed & board->men[other]; men;) {
            unsigned int low = men & (0u - men);
            men ^= low;
            int bit = bit_index(low);
            board->key ^= unit_keys[enemy_kind][bit];
            board->lock ^= unit_locks[enemy_kind][bit];
            board->men_count[other]--;
        }
        for (unsigned int kings = passed & board->kings[other]; kings;) {
            unsigned int low = kings & (0u - kings);
            kings ^= low;
            int bit = bit_index(low);
            board->key ^= unit_keys[enemy_kind + 1][bit];
            board->lock ^= unit_locks[enemy_kind + 1][bit];
            board->kings_count[other]--;
        }
        board->men[other] &= ~passed;
        board->kings[other] &= ~passed;
    }
    board->side = (unsigned char)other;
    board->key ^= side_key;
    board->lock ^= side_lock;
}

Engine_move engine_move(Board_move move)
{
    Engine_move result;
    result.from = (unsigned char)board_square(move.from);
    result.to = (unsigned char)board_square(move.to);
    result.taken = move.taken;
    return result;
}
