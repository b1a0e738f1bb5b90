// tt.cpp: the transposition table: two-entry buckets of two 32-bit words each.
#include "tt.h"

#include <string.h>

// An entry: the lock word's top 24 bits and the depth + 1 (0 for an empty entry); then the score
// + 32768 (16 bits), from (5 bits), to (5 bits), the bound (2 bits) and whether it has a move.
struct Tt_entry {
    unsigned int check;
    unsigned int data;
};

// A change here takes effect at the next tt_clear, which turns it into lock_mask.
int tt_lock_bits = 24;

static Tt_entry table[1 << TT_MOST_BITS];
static unsigned int bucket_mask, lock_mask = 0xFFFFFF00u;

void tt_clear(int bits)
{
    if (bits > TT_MOST_BITS)
        bits = TT_MOST_BITS;
    // One bit is the least that leaves a whole bucket of two entries.
    if (bits < 1)
        bits = 1;
    memset(table, 0, sizeof(Tt_entry) << bits);
    // The low bit is cleared so that a bucket starts at an even index and its second entry stays
    // inside the table: with 3 bits the mask is 6, and key 13 gives entries 4 and 5.
    bucket_mask = ((1u << bits) - 1) & ~1u;
    lock_mask = tt_lock_bits >= 24 ? 0xFFFFFF00u
                : tt_lock_bits <= 0  ? 0u
                                     : 0xFFFFFF00u << (24 - tt_lock_bits);
}

static unsigned int check_of(unsigned int lock, int depth)
{
    // Depths 0 to 254 become 1 to 255, so a full entry's low byte is never 0 and never spills into
    // the lock bits.
    return (lock & 0xFFFFFF00u) | (unsigned int)(depth + 1);
}

static int matches(const Tt_entry* entry, unsigned int lock)
{
    return (entry->check & 0xFF) && ((entry->check ^ lock) & lock_mask) == 0;
}

int tt_probe(unsigned int key, unsigned int lock, Tt_found* found)
{
    Tt_entry* bucket = &table[key & bucket_mask];
    const Tt_entry* entry = matches(&bucket[0], lock) ? &bucket[0]
                            : matches(&bucket[1], lock) ? &bucket[1]
                                                        : 0;
    if (!entry)
        return 0;
    unsigned int data = entry->data;
    found->depth = (int)(entry->check & 0xFF) - 1;
    found->score = (int)(data & 0xFFFF) - 32768;
    found->from = (int)((data >> 16) & 31);
    found->to = (int)((data >> 21) & 31);
    found->bound = (int)((data >> 26) & 3);
    found->has_move = (int)((data >> 28) & 1);
    return 1;
}

void tt_store(unsigned int key, unsigned int lock, int depth, int score, int bound, int from,
              int to)
{
    if (depth < 0)
        depth = 0;
    if (depth > 254)
        depth = 254;
    Tt_entry* bucket = &table[key & bucket_mask];
    Tt_entry* entry = &bucket[1];
    // An empty first entry reads as depth -1 and is taken at once. The same position is replaced
    // even by a shallower search; another position must be searched at least as deep, or goes to
    // the second entry.
    if (matches(&bucket[0], lock) || (int)(bucket[0].check & 0xFF) - 1 <= depth)
        entry = &bucket[0];
    entry->check = check_of(lock, depth);
    // The offset makes the score unsigned: -5 is kept as 32763. A score outside 16 bits would
    // corrupt the move's fields.
    entry->data = (unsigned int)(score + 32768) | (from >= 0 ? (unsigned int)from << 16 : 0) |
                  (from >= 0 ? (unsigned int)to << 21 : 0) | (unsigned int)bound << 26 |
                  (from >= 0 ? 1u << 28 : 0);
}
