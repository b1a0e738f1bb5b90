// evaluate.cpp: the side to move's judgement of a board: its units by square, early and late in
// the game, read a byte of a bit board at a time from tables built once from the weights; then
// the men with a free way to the far row, the kings' room, trading down when ahead, the move, and
// men left where the other side can take them.
#include "evaluate.h"

#include <cstring>

// The weights, in points, tuned on this machine (bench/tune.cpp): the evaluation fitted to the
// results of the computer's games against itself, its differences between squares and its other
// terms taken at 35 hundredths onto the first weights' worth of a man and a king, the share that
// did best in matches against itself and against the reference player while keeping its men
// (korvan_tune --blend bench/weights/first.txt bench/weights/fitted.txt 35).
#ifdef KORVAN_TUNING
int evaluation_weights[EVALUATION_WEIGHTS] = {
#else
static const int evaluation_weights[EVALUATION_WEIGHTS] = {
#endif
    // A man by square early in the game, row 1 first (four squares a row)
    106, 106, 106, 98, 102, 110, 110, 110, 109, 109, 109, 100, 102, 109, 109, 109,
    108, 108, 108, 100, 98, 106, 106, 106, 102, 102, 102, 95, 77, 77, 77, 77,
    // ... and late
    116, 116, 116, 117, 112, 111, 111, 111, 110, 110, 110, 111, 111, 111, 111, 111,
    111, 111, 111, 112, 114, 112, 112, 112, 114, 114, 114, 115, 119, 119, 119, 119,
    // A king by square early
    290, 290, 290, 299, 290, 282, 282, 292, 282, 249, 259, 290, 290, 250, 248, 282,
    282, 248, 250, 290, 290, 259, 249, 282, 292, 282, 282, 290, 299, 290, 290, 290,
    // ... and late
    298, 298, 298, 298, 298, 299, 299, 298, 298, 302, 302, 298, 298, 302, 302, 298,
    298, 302, 302, 298, 298, 302, 302, 298, 298, 299, 299, 298, 298, 298, 298, 298,
    // The men on the home row, by which of its four squares they hold: early, late
    0, -3, -9, 7, -7, 1, 0, 16, -4, 3, 3, 14, -11, 8, 12, 23,
    0, -4, -4, -5, -4, -12, 0, 34, -4, -13, -4, -5, -4, -8, 9, 109,
    // A man nobody can stop, by rows to go 1 to 4; sixteenths kept against kings
    27, 22, 21, 27, 2,
    // A king's room: each square the kings can move to, early and late; a king shut in
    7, 0, -2,
    // Trading down when ahead; the move; one man or more the other side can take
    0, 0, 0, -2,
};

// The desktop's levels 4 and 5 weigh a position their own way, tuned on their games against the
// reference player (bench/tune.cpp), where depth stops paying and the evaluation must find the
// plan: the weights above, but for the room of the kings late in the game, 3 points a square they
// can move to, so that a side's kings keep their room and take the other's. Levels 1 to 3 keep the
// weights above, so that the console's moves never change.
#if KORVAN_ENDINGS && !defined(KORVAN_TUNING)
#define KORVAN_DESKTOP_WEIGHTS 1
// Built at their first use, as the weights above with the late kings' room changed.
static int desktop_weights[EVALUATION_WEIGHTS];
static int desktop_weights_ready;
enum { DESKTOP_KING_ROOM_LATE = 3 };
// The weights in use, and what the tables were built from.
static const int* weights = evaluation_weights;
#define WEIGHTS weights
#else
#define KORVAN_DESKTOP_WEIGHTS 0
#define WEIGHTS evaluation_weights
#endif

// Units by kind (white man, white king, black man, black king), a byte of the bit board at a
// time: the sum of their squares' weights, early in the low 16 bits and late in the high, black's
// taken away.
static int unit_tables[4][4][256];
// The units of a byte.
static unsigned char units_in_byte[256];
// The squares from which a man of each colour could be stopped on its way to the far row.
static unsigned int stopping_squares[2][ENGINE_SQUARES];
// How much of the early weights counts, in 64ths, by the units on the board.
static int early_share[33];
static int tables_ready;

static int packed(int early, int late)
{
    return late * 65536 + early;
}

// A unit of the kind on the bit square, packed.
static int unit_value(int kind, int bit)
{
    const int* w = WEIGHTS;
    int turned = 31 - bit;
    switch (kind) {
    case 0: return packed(w[WEIGHT_MAN_EARLY + bit], w[WEIGHT_MAN_LATE + bit]);
    case 1: return packed(w[WEIGHT_KING_EARLY + bit], w[WEIGHT_KING_LATE + bit]);
    case 2: return -packed(w[WEIGHT_MAN_EARLY + turned], w[WEIGHT_MAN_LATE + turned]);
    default: return -packed(w[WEIGHT_KING_EARLY + turned], w[WEIGHT_KING_LATE + turned]);
    }
}

static void build_tables()
{
    const int* w = WEIGHTS;
    // Each byte's sum is that of the byte without its lowest bit, and that bit's.
    units_in_byte[0] = 0;
    for (int part = 0; part < 4; part++)
        for (int kind = 0; kind < 4; kind++)
            unit_tables[kind][part][0] = 0;
    for (int byte = 1; byte < 256; byte++) {
        int without = byte & (byte - 1), low = lowest_bit((unsigned int)byte);
        units_in_byte[byte] = (unsigned char)(units_in_byte[without] + 1);
        for (int part = 0; part < 4; part++)
            for (int kind = 0; kind < 4; kind++)
                unit_tables[kind][part][byte] =
                    unit_tables[kind][part][without] + unit_value(kind, 8 * part + low);
    }
    // The home rows: white's the low four bits, black's the high four turned round.
    for (int byte = 0; byte < 256; byte++) {
        int white = byte & 15;
        int black = ((byte >> 7) & 1) | ((byte >> 5) & 2) | ((byte >> 3) & 4) | ((byte >> 1) & 8);
        unit_tables[0][0][byte] +=
            packed(w[WEIGHT_HOME_ROW_EARLY + white], w[WEIGHT_HOME_ROW_LATE + white]);
        unit_tables[2][3][byte] -=
            packed(w[WEIGHT_HOME_ROW_EARLY + black], w[WEIGHT_HOME_ROW_LATE + black]);
    }
    // A white man on (x, y) is stopped by a unit ahead of it on a row y + d, within d + 1
    // columns; black's the same turned round.
    for (int bit = 0; bit < ENGINE_SQUARES; bit++) {
        int x = 2 * (bit % 4) + (bit / 4 % 2 ? 1 : 2), y = bit / 4 + 1;
        unsigned int squares = 0;
        for (int other = 0; other < ENGINE_SQUARES; other++) {
            int ox = 2 * (other % 4) + (other / 4 % 2 ? 1 : 2), oy = other / 4 + 1;
            int ahead = oy - y, across = ox > x ? ox - x : x - ox;
            if (ahead > 0 && across <= ahead + 1)
                squares |= 1u << other;
        }
        stopping_squares[0][bit] = squares;
    }
    for (int bit = 0; bit < ENGINE_SQUARES; bit++) {
        unsigned int turned = 0;
        for (int other = 0; other < ENGINE_SQUARES; other++)
            if (stopping_squares[0][31 - bit] & (1u << other))
                turned |= 1u << (31 - other);
        stopping_squares[1][bit] = turned;
    }
    for (int units = 0; units <= 32; units++)
        early_share[units] = units >= 24 ? 64 : units <= 4 ? 0 : (units - 4) * 64 / 20;
    tables_ready = 1;
}

void evaluate_for_levels_four_and_five(int on)
{
#if KORVAN_DESKTOP_WEIGHTS
    if (on && !desktop_weights_ready) {
        memcpy(desktop_weights, evaluation_weights, sizeof desktop_weights);
        desktop_weights[WEIGHT_KING_ROOM_LATE] = DESKTOP_KING_ROOM_LATE;
        desktop_weights_ready = 1;
    }
    const int* wanted = on ? desktop_weights : evaluation_weights;
    if (wanted != weights) {
        weights = wanted;
        build_tables();
    }
#else
    (void)on;
#endif
}

#ifdef KORVAN_TUNING
void evaluation_weights_changed()
{
    build_tables();
}
#endif

static int units_of(unsigned int bits)
{
    return units_in_byte[bits & 255] + units_in_byte[(bits >> 8) & 255] +
           units_in_byte[(bits >> 16) & 255] + units_in_byte[bits >> 24];
}

static int table_sum(const int (*table)[256], unsigned int bits)
{
    return table[0][bits & 255] + table[1][(bits >> 8) & 255] + table[2][(bits >> 16) & 255] +
           table[3][bits >> 24];
}

// The men of the colour that nothing stops on their way to the far row, by rows to go.
static int runaway_men(const Engine_position* position, int colour)
{
    const int* w = WEIGHTS;
    unsigned int others = position->men[1 - colour] | position->kings[1 - colour];
    // Men with one to four rows to go.
    unsigned int men = position->men[colour] & (colour ? 0x000FFFF0u : 0x0FFFF000u);
    int bonus = 0;
    while (men) {
        int bit = lowest_bit(men);
        men &= men - 1;
        if (!(stopping_squares[colour][bit] & others)) {
            int rows_to_go = colour ? bit / 4 : 7 - bit / 4;
            bonus += w[WEIGHT_RUNAWAY + rows_to_go - 1];
        }
    }
    if (bonus && position->kings[1 - colour])
        bonus = bonus * w[WEIGHT_RUNAWAY_KINGS] / 16;
    return bonus;
}

// The squares the colour's kings can move to without taking, early and late, and its kings that
// cannot move a square: a king's room decides whether it can be hunted down.
static int king_room(unsigned int kings, unsigned int empty)
{
    const int* w = WEIGHTS;
    unsigned int reached = 0, along;
    for (along = step_up_right(kings) & empty; along; along = step_up_right(along) & empty)
        reached |= along;
    for (along = step_up_left(kings) & empty; along; along = step_up_left(along) & empty)
        reached |= along;
    for (along = step_down_right(kings) & empty; along; along = step_down_right(along) & empty)
        reached |= along;
    for (along = step_down_left(kings) & empty; along; along = step_down_left(along) & empty)
        reached |= along;
    unsigned int free = step_up_right(empty) | step_up_left(empty) | step_down_right(empty) |
                        step_down_left(empty);
    int room = units_of(reached);
    int shut_in = kings & ~free ? units_of(kings & ~free) : 0;
    return room * packed(w[WEIGHT_KING_ROOM_EARLY], w[WEIGHT_KING_ROOM_LATE]) +
           shut_in * packed(w[WEIGHT_KING_SHUT_IN], w[WEIGHT_KING_SHUT_IN]);
}

int evaluate(const Engine_position* position)
{
    if (!tables_ready)
        build_tables();
    const int* w = WEIGHTS;
    int side = position->colour;
    int own_units = position->men_count[side] + position->kings_count[side];
    int other_units = position->men_count[1 - side] + position->kings_count[1 - side];
    if (!own_units)
        return -ENGINE_WIN;
    if (!other_units)
        return ENGINE_WIN;
    unsigned int white = position->men[0] | position->kings[0];
    unsigned int black = position->men[1] | position->kings[1];
    unsigned int empty = ~(white | black);

    int sum =
        table_sum(unit_tables[0], position->men[0]) + table_sum(unit_tables[2], position->men[1]);
    if (position->kings[0])
        sum += table_sum(unit_tables[1], position->kings[0]) + king_room(position->kings[0], empty);
    if (position->kings[1])
        sum += table_sum(unit_tables[3], position->kings[1]) - king_room(position->kings[1], empty);
    int early = (int)(((unsigned int)sum + 32768u) & 0xFFFFu) - 32768;
    int late = (sum - early) / 65536;
    int units = own_units + other_units;
    int share = early_share[units];
    int score = (early * share + late * (64 - share)) / 64;

    score += runaway_men(position, 0) - runaway_men(position, 1);

    // The side ahead trades down: the same lead counts for more on an emptier board.
    int lead = 2 * (position->men_count[0] - position->men_count[1]) +
               5 * (position->kings_count[0] - position->kings_count[1]);
    if (units < 24)
        score += lead * w[WEIGHT_TRADE] * (24 - units) / 8;

    if (side)
        score = -score;
    score += w[WEIGHT_TEMPO];

    // The other side's men that can take one of ours: the move saves one, seldom two.
    unsigned int own = side ? black : white;
    unsigned int other_men = position->men[1 - side];
    unsigned int threatened =
        side ? (step_up_right(other_men) & own & step_down_left(empty)) |
                   (step_up_left(other_men) & own & step_down_right(empty))
             : (step_down_right(other_men) & own & step_up_left(empty)) |
                   (step_down_left(other_men) & own & step_up_right(empty));
    if (threatened)
        score += threatened & (threatened - 1) ? w[WEIGHT_THREAT_TWO] : w[WEIGHT_THREAT_ONE];
    return score;
}
