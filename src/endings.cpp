// endings.cpp: the endings' tables, solved back from the positions whose value is known.
//
// A position is kept as seen by the side to move, turned half round when black is to move, so
// that the mover's men always step up the rows; a black-to-move position is the same entry as
// its white-to-move image. The positions of one material (the mover's men and kings, the other
// side's men and kings) are one slice, each group of units numbered by the combinatorial number
// system: men on the 28 squares off their far row, kings on all 32. Entries where two groups
// share a square are never asked for.
//
// A quiet move (no capture, no crowning) goes from a slice to its mirror (the colours' counts
// swapped); a capture goes to a slice of fewer units and a crowning to one of fewer men, both
// solved before. So the slices are solved in pairs, by units and then by men: first each
// position's way out of the pair (the best of its captures and crownings, read from the tables)
// and its quiet moves are counted; then, ply by ply, a position from which one quiet move reaches
// a lost position is won, and one whose quiet moves all reach won positions and whose ways out
// are no better is lost, found by taking back moves from the positions settled the ply before.
// What is never settled is drawn.
#include "endings.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

enum { SLOTS = 6 };

// The squares the mover's men may stand on (off row 8), and the other side's (off row 1).
static const unsigned int MOVER_MEN_SQUARES = 0x0FFFFFFFu, OTHER_MEN_SQUARES = 0xFFFFFFF0u;

static long binomial[33][SLOTS];
// Each slice's first entry and size, by the mover's men and kings and the other's; -1 when the
// tables do not hold it.
static long slice_start[SLOTS][SLOTS][SLOTS][SLOTS];
static long slice_size[SLOTS][SLOTS][SLOTS][SLOTS];
static unsigned char* values;
static long values_size;
// Tables read from a file are its pages, mapped read-only and shared with every game that reads
// them: only the parts the search visits are ever read from the disk.
static void* mapped;
static size_t mapped_size;
static int values_units, values_most_men;

static const char FILE_MAGIC[16] = "KORVAN ENDINGS1";
enum { HEADER_SIZE = 20 };

int endings_units()
{
    return values ? values_units : 0;
}

static void build_binomials()
{
    for (int n = 0; n <= 32; n++)
        for (int k = 0; k < SLOTS; k++)
            binomial[n][k] = k == 0 ? 1 : n == 0 ? 0 : binomial[n - 1][k - 1] + binomial[n - 1][k];
}

static int bits_of(unsigned int bits)
{
    int count = 0;
    for (; bits; bits &= bits - 1)
        count++;
    return count;
}

// The squares turned half round: square s becomes 31 - s.
static unsigned int turned(unsigned int bits)
{
    bits = ((bits >> 1) & 0x55555555u) | ((bits & 0x55555555u) << 1);
    bits = ((bits >> 2) & 0x33333333u) | ((bits & 0x33333333u) << 2);
    bits = ((bits >> 4) & 0x0F0F0F0Fu) | ((bits & 0x0F0F0F0Fu) << 4);
    bits = ((bits >> 8) & 0x00FF00FFu) | ((bits & 0x00FF00FFu) << 8);
    return (bits >> 16) | (bits << 16);
}

// The rank of a set of squares, each less shift, among the sets of its size.
static long rank_of(unsigned int bits, int shift)
{
    long rank = 0;
    for (int i = 1; bits; i++) {
        rank += binomial[lowest_bit(bits) - shift][i];
        bits &= bits - 1;
    }
    return rank;
}

// The set of count squares of a rank, each shifted up by shift.
static unsigned int squares_of(long rank, int count, int shift)
{
    unsigned int bits = 0;
    int slot = 31;
    for (int i = count; i >= 1; i--) {
        while (binomial[slot][i] > rank)
            slot--;
        rank -= binomial[slot][i];
        bits |= 1u << (slot + shift);
        slot--;
    }
    return bits;
}

// A position as the mover sees it: its men and kings, the other side's.
struct Sides {
    unsigned int men, kings, other_men, other_kings;
};

static long sizes_of(int a, int b, int c, int d)
{
    return binomial[28][a] * binomial[32][b] * binomial[28][c] * binomial[32][d];
}

static long index_of(const Sides& s, int b, int c, int d)
{
    long index = rank_of(s.men, 0);
    index = index * binomial[32][b] + rank_of(s.kings, 0);
    index = index * binomial[28][c] + rank_of(s.other_men, 4);
    return index * binomial[32][d] + rank_of(s.other_kings, 0);
}

static Sides sides_of(long index, int a, int b, int c, int d)
{
    Sides s;
    s.other_kings = squares_of(index % binomial[32][d], d, 0);
    index /= binomial[32][d];
    s.other_men = squares_of(index % binomial[28][c], c, 4);
    index /= binomial[28][c];
    s.kings = squares_of(index % binomial[32][b], b, 0);
    index /= binomial[32][b];
    s.men = squares_of(index, a, 0);
    return s;
}

// The value of a position as the mover sees it; -1 when the tables do not hold it.
static int value_of(const Sides& s)
{
    int a = bits_of(s.men), b = bits_of(s.kings), c = bits_of(s.other_men),
        d = bits_of(s.other_kings);
    if (a + b == 0)
        return 1;
    if (c + d == 0 || a + b + c + d > values_units || (s.men & ~MOVER_MEN_SQUARES) ||
        (s.other_men & ~OTHER_MEN_SQUARES))
        return -1;
    long start = slice_start[a][b][c][d];
    if (start < 0)
        return -1;
    return values[start + index_of(s, b, c, d)];
}

// The position after a move, seen by the side then to move.
static Sides turned_sides(const Engine_position& position)
{
    Sides s;
    s.men = turned(position.men[1]);
    s.kings = turned(position.kings[1]);
    s.other_men = turned(position.men[0]);
    s.other_kings = turned(position.kings[0]);
    return s;
}

int endings_value(const Engine_position* position, int* value)
{
    if (!values)
        return 0;
    int colour = position->colour;
    int units = position->men_count[0] + position->kings_count[0] + position->men_count[1] +
                position->kings_count[1];
    if (units > values_units)
        return 0;
    Sides s;
    if (colour == 0) {
        s.men = position->men[0], s.kings = position->kings[0];
        s.other_men = position->men[1], s.other_kings = position->kings[1];
    } else {
        s.men = turned(position->men[1]), s.kings = turned(position->kings[1]);
        s.other_men = turned(position->men[0]), s.other_kings = turned(position->kings[0]);
    }
    int found = value_of(s);
    if (found < 0)
        return 0;
    *value = found;
    return 1;
}

// ---- Solving ----------------------------------------------------------------------------------

// A value for the order of preference of the side to move: a quicker win first, a slower loss
// before a quicker one, a draw between.
static int preference(int value)
{
    if (value == ENDINGS_DRAW)
        return 0;
    return endings_won(value) ? 1000 - value : -1000 + value;
}

enum { NO_WAY_OUT = 255, MOST_VALUE = 254 };

// The working state of the pair of slices being solved: each position's quiet moves not yet
// known to be won for the other side, and its best way out (NO_WAY_OUT for none).
static unsigned char* quiet_left;
static unsigned char* way_out;

static Engine_position engine_position_of(const Sides& s)
{
    Engine_position position;
    position.men[0] = s.men, position.kings[0] = s.kings;
    position.men[1] = s.other_men, position.kings[1] = s.other_kings;
    position.men_count[0] = (unsigned char)bits_of(s.men);
    position.kings_count[0] = (unsigned char)bits_of(s.kings);
    position.men_count[1] = (unsigned char)bits_of(s.other_men);
    position.kings_count[1] = (unsigned char)bits_of(s.other_kings);
    position.key = position.lock = 0;
    position.colour = 0;
    return position;
}

struct Slice {
    int a, b, c, d;
    long start, size;
    long work; // its place in the pair's working state
};

// The first pass over a slice: ways out and quiet moves; a position with no move is lost.
static void count_moves(const Slice& slice)
{
    static Engine_move moves[ENGINE_MOST_MOVES];
    for (long i = 0; i < slice.size; i++) {
        Sides s = sides_of(i, slice.a, slice.b, slice.c, slice.d);
        long at = slice.work + i;
        quiet_left[at] = 0;
        way_out[at] = NO_WAY_OUT;
        if ((s.men & s.kings) || ((s.men | s.kings) & (s.other_men | s.other_kings)) ||
            (s.other_men & s.other_kings)) {
            values[slice.start + i] = 0;
            continue;
        }
        Engine_position position = engine_position_of(s);
        int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
        int quiet = 0, best = NO_WAY_OUT;
        for (int m = 0; m < count; m++) {
            if (!moves[m].taken && !moves[m].crowned) {
                quiet++;
                continue;
            }
            Engine_position next = position;
            make_move(&next, moves[m]);
            int after = value_of(turned_sides(next));
            int mine = after == ENDINGS_DRAW ? ENDINGS_DRAW
                       : after >= MOST_VALUE ? MOST_VALUE
                                             : after + 1;
            if (best == NO_WAY_OUT || preference(mine) > preference(best))
                best = mine;
        }
        quiet_left[at] = (unsigned char)quiet;
        way_out[at] = (unsigned char)best;
        values[slice.start + i] = count == 0 ? 1 : 0;
    }
}

// Settles a position of the pair at the ply's value, if it is not settled yet.
static void settle(const Slice& slice, long i, int value, long* settled)
{
    if (values[slice.start + i])
        return;
    values[slice.start + i] = (unsigned char)value;
    (*settled)++;
}

// The positions of the other slice of the pair from which a quiet move leads to this one.
static void take_back(const Slice& slice, long i, const Slice& before, int value, long* settled)
{
    Sides s = sides_of(i, slice.a, slice.b, slice.c, slice.d);
    // The side that moved last, as it stood before: the other side here, turned round.
    unsigned int men = turned(s.other_men), kings = turned(s.other_kings);
    Sides p;
    p.other_men = turned(s.men), p.other_kings = turned(s.kings);
    unsigned int empty = ~(men | kings | p.other_men | p.other_kings);
    int won = endings_won(value);
    for (int kind = 0; kind < 2; kind++)
        for (unsigned int units = kind ? kings : men; units; units &= units - 1) {
            unsigned int unit = units & (0u - units);
            for (int direction = 0; direction < 4; direction++) {
                // A man came from one step down the rows; a king from anywhere back along a
                // diagonal of empty squares.
                if (!kind && direction < 2)
                    continue;
                unsigned int from = unit;
                for (;;) {
                    from = direction == 0   ? step_up_right(from)
                           : direction == 1 ? step_up_left(from)
                           : direction == 2 ? step_down_right(from)
                                            : step_down_left(from);
                    if (!(from & empty))
                        break;
                    p.men = kind ? men : (men ^ unit) | from;
                    p.kings = kind ? (kings ^ unit) | from : kings;
                    long j = index_of(p, before.b, before.c, before.d);
                    if (!values[before.start + j]) {
                        long at = before.work + j;
                        if (!won) {
                            settle(before, j, value + 1, settled);
                        } else if (--quiet_left[at] == 0) {
                            int out = way_out[at];
                            if (out == NO_WAY_OUT || (endings_lost(out) && out <= value + 1))
                                settle(before, j, value + 1, settled);
                        }
                    }
                    if (!kind)
                        break;
                }
            }
        }
}

// The pair of slices, ply by ply until nothing more is settled; 0 when memory is short.
static int solve_pair(Slice* pair, int slices)
{
    long work = 0;
    for (int k = 0; k < slices; k++)
        pair[k].work = work, work += pair[k].size;
    quiet_left = (unsigned char*)malloc(work);
    way_out = (unsigned char*)malloc(work);
    if (!quiet_left || !way_out) {
        free(quiet_left);
        free(way_out);
        quiet_left = way_out = 0;
        return 0;
    }
    for (int k = 0; k < slices; k++)
        count_moves(pair[k]);
    int last_way_out = 0;
    for (int k = 0; k < slices; k++)
        for (long i = 0; i < pair[k].size; i++)
            if (way_out[pair[k].work + i] != NO_WAY_OUT && way_out[pair[k].work + i] > last_way_out)
                last_way_out = way_out[pair[k].work + i];
    long settled_before = 1;
    for (int value = 2; value <= MOST_VALUE && (settled_before || value <= last_way_out);
         value++) {
        long settled = 0;
        // The mirror slice's positions settled the ply before, taken back into this one.
        for (int k = 0; k < slices; k++) {
            const Slice& slice = pair[k];
            const Slice& before = pair[slices - 1 - k];
            for (long i = 0; i < slice.size; i++)
                if (values[slice.start + i] == value - 1)
                    take_back(slice, i, before, value - 1, &settled);
        }
        // Positions whose way out is worth this much: a win, or a loss once no quiet move is
        // left that the other side does not win.
        for (int k = 0; k < slices; k++) {
            const Slice& slice = pair[k];
            for (long i = 0; i < slice.size; i++) {
                long at = slice.work + i;
                if (way_out[at] == value && !values[slice.start + i] &&
                    (endings_won(value) || quiet_left[at] == 0))
                    settle(slice, i, value, &settled);
            }
        }
        settled_before = settled;
    }
    free(quiet_left);
    free(way_out);
    quiet_left = way_out = 0;
    return 1;
}

void endings_close()
{
    if (mapped)
        munmap(mapped, mapped_size);
    else
        free(values);
    mapped = 0;
    values = 0;
    values_size = 0;
    values_units = 0;
}

// The slices of up to units units, each side with a unit, those of units units with at most
// most_men men: their places in the tables.
static long lay_out(int units, int most_men)
{
    if (!binomial[0][0])
        build_binomials();
    long size = 0;
    for (int a = 0; a < SLOTS; a++)
        for (int b = 0; b < SLOTS; b++)
            for (int c = 0; c < SLOTS; c++)
                for (int d = 0; d < SLOTS; d++) {
                    slice_start[a][b][c][d] = -1;
                    slice_size[a][b][c][d] = 0;
                    if (a + b == 0 || c + d == 0 || a + b + c + d > units ||
                        (a + b + c + d == units && a + c > most_men))
                        continue;
                    slice_start[a][b][c][d] = size;
                    slice_size[a][b][c][d] = sizes_of(a, b, c, d);
                    size += slice_size[a][b][c][d];
                }
    return size;
}

int endings_build(int units, long* positions, int most_men)
{
    if (units > ENDINGS_MOST_UNITS)
        units = ENDINGS_MOST_UNITS;
    endings_close();
    // The engine's tables of rays are built with its first position.
    int empty_board[9][9];
    memset(empty_board, 0, sizeof empty_board);
    Engine_position unused;
    set_position(&unused, empty_board, 1);
    long size = lay_out(units, most_men);
    values = (unsigned char*)calloc(size, 1);
    if (!values)
        return 0;
    values_size = size;
    values_units = units;
    values_most_men = most_men;
    // By units, then by men: a capture leads to fewer units, a crowning to fewer men.
    for (int total = 2; total <= units; total++)
        for (int men = 0; men <= total; men++)
            for (int a = 0; a <= men; a++)
                for (int b = 0; a + b <= total; b++) {
                    int c = men - a, d = total - men - b;
                    if (d < 0 || slice_start[a][b][c][d] < 0)
                        continue;
                    // Each pair once, from its slice of the larger or equal first half.
                    if (a * SLOTS + b < c * SLOTS + d)
                        continue;
                    Slice pair[2];
                    Slice first = {a, b, c, d, slice_start[a][b][c][d], slice_size[a][b][c][d], 0};
                    Slice mirror = {c, d, a, b, slice_start[c][d][a][b], slice_size[c][d][a][b],
                                    0};
                    pair[0] = first;
                    pair[1] = mirror;
                    if (!solve_pair(pair, a == c && b == d ? 1 : 2)) {
                        endings_close();
                        return 0;
                    }
                }
    if (positions)
        *positions = size;
    return 1;
}

int endings_save(const char* path)
{
    if (!values)
        return 0;
    FILE* file = fopen(path, "wb");
    if (!file)
        return 0;
    unsigned char header[HEADER_SIZE];
    memcpy(header, FILE_MAGIC, 16);
    header[16] = (unsigned char)values_units;
    header[17] = (unsigned char)values_most_men;
    header[18] = header[19] = 0;
    int written = fwrite(header, 1, sizeof header, file) == sizeof header &&
                  fwrite(values, 1, values_size, file) == (size_t)values_size;
    return fclose(file) == 0 && written;
}

int endings_open(const char* path)
{
    int file = open(path, O_RDONLY);
    if (file < 0)
        return 0;
    unsigned char header[HEADER_SIZE];
    int units = 0, most_men = 0;
    if (read(file, header, sizeof header) == (ssize_t)sizeof header &&
        !memcmp(header, FILE_MAGIC, 16))
        units = header[16], most_men = header[17];
    // The file must hold the tables exactly: no more, no less.
    struct stat status;
    int kept_units = values_units, kept_most_men = values_most_men;
    long size = units >= 2 && units <= ENDINGS_MOST_UNITS ? lay_out(units, most_men) : -1;
    void* pages = MAP_FAILED;
    if (size > 0 && fstat(file, &status) == 0 && status.st_size == (off_t)(size + HEADER_SIZE))
        pages = mmap(0, size + HEADER_SIZE, PROT_READ, MAP_SHARED, file, 0);
    close(file);
    if (pages == MAP_FAILED) {
        if (size > 0)
            lay_out(kept_units, kept_most_men);
        return 0;
    }
    endings_close();
    lay_out(units, most_men);
    mapped = pages;
    mapped_size = size + HEADER_SIZE;
    values = (unsigned char*)pages + HEADER_SIZE;
    values_size = size;
    values_units = units;
    values_most_men = most_men;
    return 1;
}
