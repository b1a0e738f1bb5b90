// engine.cpp: the position as bit boards, its moves by the game's rules, and making a move.
#include "engine.h"

#include "units.h"

// Keeps a draughts position as one 32-bit word per colour and kind of unit, and lists and carries
// out moves on it by shifts, masks and lookups. Rays, squares between and hash words are shared
// tables that the first set_position fills; generate_moves and make_move read them without
// checking, so a position has to come from set_position first. generate_moves leaves the position
// as it is and packs each move into a word, which make_move then applies in place, adjusting hash
// words and counts by the difference instead of computing them afresh.
enum { NO_SQUARE = 255 };

// The four diagonal directions: up the rows to the right and left (white men's way), then down
// them. The kings look along them in this order.
static const int direction_x[4] = {1, -1, 1, -1};
// The order pairs opposites: direction d and direction 3 - d point opposite ways, which the back
// numbers in generate_moves rely on.
static const int direction_y[4] = {1, 1, -1, -1};

static int tables_ready;
// The squares along each diagonal from each square, nearest first, NO_SQUARE after the last.
static unsigned char rays[4][ENGINE_SQUARES][8];
// The squares strictly between two squares of one diagonal; 0 for any other pair.
static unsigned int between[ENGINE_SQUARES][ENGINE_SQUARES];
// Hash words by kind (white man, white king, black man, black king) and square, and for black
// to move.
static unsigned int unit_keys[4][ENGINE_SQUARES], unit_locks[4][ENGINE_SQUARES];
static unsigned int side_key, side_lock;

// The square of a single bit, by de Bruijn's sequence: a multiply, not a loop.
const unsigned char lowest_bit_squares[32] = {0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20,
                                              15, 25, 17, 4,  8,  31, 27, 13, 23, 21, 19,
                                              16, 7,  26, 12, 18, 6,  11, 5,  10, 9};

// Needs exactly one bit set. Multiplying by that bit shifts the constant left, so its top five
// bits become an index peculiar to the square: bit 2 gives 0x1DF2D4C4, whose top five bits are 3,
// and entry 3 is 2. Zero would answer square 0, so the callers loop only while bits are left.
static int bit_index(unsigned int single_bit)
{
    return lowest_bit_squares[(single_bit * 0x077CB531u) >> 27];
}

int engine_square(int x, int y)
{
    // Playable squares have an odd x + y. The ray loop in build_tables also relies on this -1 to
    // stop at the board's edge.
    if (x < 1 || x > 8 || y < 1 || y > 8 || (x + y) % 2 == 0)
        return -1;
    return 4 * (y - 1) + (x - 1) / 2;
}

int engine_x(int square)
{
    // Odd rows start at x = 2 and even rows at x = 1: square 0 is (2, 1), square 4 is (1, 2). The
    // square is not checked for range.
    return 2 * (square % 4) + (square / 4 % 2 ? 1 : 2);
}

int engine_y(int square)
{
    return square / 4 + 1;
}

// A fixed sequence of pseudo-random words, the same on every machine.
static unsigned int next_random(unsigned int* state)
{
    unsigned int x = *state;
    // An xorshift step: a state other than zero never turns into zero, while zero would repeat for
    // ever, so the seed must not be zero.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

static void build_tables()
{
    for (int from = 0; from < ENGINE_SQUARES; from++)
        for (int direction = 0; direction < 4; direction++) {
            int length = 0;
            unsigned int passed = 0;
            int dx = direction_x[direction], dy = direction_y[direction];
            for (int x = engine_x(from) + dx, y = engine_y(from) + dy; engine_square(x, y) >= 0;
                 x += dx, y += dy) {
                int to = engine_square(x, y);
                rays[direction][from][length++] = (unsigned char)to;
                // Stored before the square itself joins passed, so both ends stay out. From square
                // 0 up to the right come 5, 9 and 14: between[0][5] is 0 and between[0][14] holds
                // bits 5 and 9.
                between[from][to] = passed;
                passed |= 1u << to;
            }
            // A diagonal has at most seven squares beyond its start, so at least one end mark fits
            // and the loop over a ray needs no length.
            for (; length < 8; length++)
                rays[direction][from][length] = NO_SQUARE;
        }
    unsigned int state = 0x9E3779B9u;
    for (int kind = 0; kind < 4; kind++)
        for (int square = 0; square < ENGINE_SQUARES; square++) {
            unit_keys[kind][square] = next_random(&state);
            unit_locks[kind][square] = next_random(&state);
        }
    side_key = next_random(&state);
    side_lock = next_random(&state);
    tables_ready = 1;
}

void set_position(Engine_position* position, const int board[9][9], int side)
{
    if (!tables_ready)
        build_tables();
    for (int colour = 0; colour < 2; colour++) {
        position->men[colour] = position->kings[colour] = 0;
        position->men_count[colour] = position->kings_count[colour] = 0;
    }
    position->key = position->lock = 0;
    for (int square = 0; square < ENGINE_SQUARES; square++) {
        int code = board[engine_x(square)][engine_y(square)];
        // Codes outside the four units count as empty. The tests below rely on the codes' order,
        // both white ones coming before BLACK_MAN.
        if (code < WHITE_MAN || code > BLACK_KING)
            continue;
        int colour = code >= BLACK_MAN;
        int king = code == WHITE_KING || code == BLACK_KING;
        if (king) {
            position->kings[colour] |= 1u << square;
            position->kings_count[colour]++;
        } else {
            position->men[colour] |= 1u << square;
            position->men_count[colour]++;
        }
        position->key ^= unit_keys[2 * colour + king][square];
        position->lock ^= unit_locks[2 * colour + king][square];
    }
    // Anything but 2 means white to move.
    position->colour = side == 2 ? 1 : 0;
    if (position->colour) {
        position->key ^= side_key;
        position->lock ^= side_lock;
    }
}

int unit_on(const Engine_position* position, int square)
{
    // Also keeps the shift below within the word's 32 bits.
    if (square < 0 || square >= ENGINE_SQUARES)
        return EMPTY;
    unsigned int bit = 1u << square;
    return position->men[0] & bit     ? WHITE_MAN
           : position->kings[0] & bit ? WHITE_KING
           : position->men[1] & bit   ? BLACK_MAN
           : position->kings[1] & bit ? BLACK_KING
                                      : EMPTY;
}

// The far row of each colour's men.
static const unsigned int crowning_row[2] = {0xF0000000u, 0x0000000Fu};

// Appends without a bound check, so the caller's array must have room for the whole list. The
// fields are wide enough: a king's longest ray allows three captures, each needing an empty square
// behind it, worth 15 at most.
static void add_move(Engine_move* moves, int* count, int from, int to, int taken, int gain,
                     int crowned)
{
    Engine_move* move = &moves[(*count)++];
    move->from = from & 31;
    move->to = to & 31;
    move->taken = taken & 31;
    move->gain = gain & 127;
    move->crowned = crowned & 1;
}

int generate_moves(const Engine_position* position, Engine_move* moves, int which, long* steps)
{
    int count = 0;
    int colour = position->colour;
    unsigned int own = position->men[colour] | position->kings[colour];
    unsigned int enemy = position->men[1 - colour] | position->kings[1 - colour];
    unsigned int empty = ~(own | enemy);
    unsigned int far_row = crowning_row[colour];
    // The men: captures, then steps, each of the two directions at once for every man. The
    // directions are numbered as the rays; back is the way a target was reached from.
    unsigned int men = position->men[colour];
    // Shifting the whole set finds every man's target at once: a white man on 0 steps to 5, stays
    // in the set if an enemy is there, steps on to 9, and stays if that is empty.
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
            // The shifts lost the origin, so it is found by walking back: landing on 9 by way 0
            // looks along ray 3 to the jumped unit on 5, then to the man on 0. Within one way a
            // landing has just one origin.
            int jumped = rays[back[way]][to][0];
            int gain = position->kings[1 - colour] & (1u << jumped) ? 5 : 2;
            add_move(moves, &count, rays[back[way]][jumped][0], to, 1, gain, (low & far_row) != 0);
        }
    if (which != ENGINE_CAPTURES)
        for (int way = 0; way < 2; way++) {
            unsigned int bits = targets[way];
            // A step onto the far row changes a man into a king, so this mode keeps it although
            // nothing is taken.
            if (which == ENGINE_CAPTURES_AND_CROWNINGS)
                bits &= far_row;
            while (bits) {
                unsigned int low = bits & (0u - bits);
                bits ^= low;
                int to = bit_index(low);
                add_move(moves, &count, rays[back[way]][to][0], to, 0, 0, (low & far_row) != 0);
            }
        }
    // The kings, one by one along each diagonal: taking every enemy they pass, never over their
    // own units nor over two occupied squares side by side.
    int only_captures = which != ENGINE_ALL_MOVES;
    // Counts each ray square examined, including the one that stops the king; the men's shifts add
    // nothing.
    long looked = 0;
    for (unsigned int kings = position->kings[colour]; kings;) {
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
                    // A second enemy directly behind the first blocks the ray; moves already
                    // listed before the pair stand.
                    if (after_unit)
                        break;
                    taken++;
                    gain += position->kings[1 - colour] & bit ? 5 : 2;
                    after_unit = 1;
                } else {
                    // Each empty square after a capture is a separate move with the totals so far:
                    // with enemies at ray steps 1 and 3, stopping at 2 takes one and at 4 takes
                    // two. An enemy on the ray's last square adds no move, as no landing follows.
                    if (taken || !only_captures)
                        add_move(moves, &count, from, ray[i], taken, gain, 0);
                    after_unit = 0;
                }
            }
        }
    }
    if (steps)
        *steps += looked;
    return count;
}

int can_move(const Engine_position* position)
{
    // Sized for the full list, since add_move does not check.
    Engine_move moves[ENGINE_MOST_MOVES];
    return generate_moves(position, moves, ENGINE_ALL_MOVES) > 0;
}

// Expects a move that generate_moves listed for this very position and does not test it. Nothing
// is kept for taking it back, so a caller that needs the old position must hold a copy.
void make_move(Engine_position* position, Engine_move move)
{
    int colour = position->colour, other = 1 - colour;
    unsigned int from_bit = 1u << move.from, to_bit = 1u << move.to;
    int man_kind = 2 * colour;
    if (position->kings[colour] & from_bit) {
        position->kings[colour] ^= from_bit | to_bit;
        // XOR with the same word adds or removes a unit, so this takes the king off one square and
        // puts it on the other.
        position->key ^= unit_keys[man_kind + 1][move.from] ^ unit_keys[man_kind + 1][move.to];
        position->lock ^= unit_locks[man_kind + 1][move.from] ^ unit_locks[man_kind + 1][move.to];
    } else {
        position->men[colour] ^= from_bit;
        position->key ^= unit_keys[man_kind][move.from];
        position->lock ^= unit_locks[man_kind][move.from];
        if (move.crowned) {
            position->kings[colour] |= to_bit;
            position->men_count[colour]--;
            position->kings_count[colour]++;
            // The king's words follow the man's, so the arriving unit is hashed as a king although
            // it left as a man: black goes from kind 2 to 3.
            man_kind++;
        } else {
            position->men[colour] |= to_bit;
        }
        position->key ^= unit_keys[man_kind][move.to];
        position->lock ^= unit_locks[man_kind][move.to];
    }
    if (move.taken) {
        // Whatever enemies stand between the two squares are removed; move.taken only tells
        // whether to look.
        unsigned int passed = between[move.from][move.to];
        int enemy_kind = 2 * other;
        for (unsigned int men = passed & position->men[other]; men;) {
            unsigned int low = men & (0u - men);
            men ^= low;
            int square = bit_index(low);
            position->key ^= unit_keys[enemy_kind][square];
            position->lock ^= unit_locks[enemy_kind][square];
            position->men_count[other]--;
        }
        for (unsigned int kings = passed & position->kings[other]; kings;) {
            unsigned int low = kings & (0u - kings);
            kings ^= low;
            int square = bit_index(low);
            position->key ^= unit_keys[enemy_kind + 1][square];
            position->lock ^= unit_locks[enemy_kind + 1][square];
            position->kings_count[other]--;
        }
        // Cleared only after both loops, which read these boards to find the words and counts to
        // take away.
        position->men[other] &= ~passed;
        position->kings[other] &= ~passed;
    }
    position->colour = (unsigned char)other;
    // White to move has no side word and black has, so one XOR a move switches it either way and
    // the hash matches what set_position would give for the same position.
    position->key ^= side_key;
    position->lock ^= side_lock;
}
