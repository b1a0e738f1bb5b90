// tt.h: the search's transposition table: what it has learnt of each position, found by the
// position's hash words. A fixed table of at most 1 MB, emptied before every search.
#pragma once

// The table holds 2 to the power of its bits entries of 8 bytes; 17 bits are 1 MB.
enum { TT_MOST_BITS = 17 };

// What a stored score says: the score itself, at least it, or at most it.
enum { TT_EXACT = 0, TT_LOWER = 1, TT_UPPER = 2 };

// What the table knows of a position: the depth searched, the score and its bound, and the
// best move's bit squares (has_move 0 when it had none).
struct Tt_found {
    int depth, score, bound;
    int has_move, from, to;
};

// How many of the lock word's bits an entry must match: 24. A test lowers it to 0, so that every
// full entry answers for any position, as a collision of hash words would.
extern int tt_lock_bits;

// Empties the table and sets its size, 2 to the power of bits entries (at most TT_MOST_BITS),
// so that nothing of an earlier search can change the next one.
void tt_clear(int bits);

// 1 when the table holds the position, with what it knows in *found.
int tt_probe(unsigned int key, unsigned int lock, Tt_found* found);

// Keeps what a search learnt. Scores fit in 16 bits, depths 0 to 254, squares 0 to 31; from is
// -1 for no move. Of the bucket's two entries, the first keeps the deeper search, the second
// the latest.
void tt_store(unsigned int key, unsigned int lock, int depth, int score, int bound, int from,
              int to);
