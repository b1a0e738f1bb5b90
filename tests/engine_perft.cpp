// engine_perft.cpp: counts the computer's move tree from a table of positions and compares the
// counts, so that any machine that builds the game (the GP2X's ARMv4T among them) can show it
// generates and makes exactly the moves the rules allow. Plain C++98 with no SDL and no test
// library, so that the console's own compilers can build it too.
#include <stdio.h>
#include <string.h>

#include "engine.h"

// Moves at the end of every line of play that is depth plies long.
static unsigned long perft(const Engine_position* position, int depth)
{
    if (depth == 0)
        return 1;
    Engine_move moves[ENGINE_MOST_MOVES];
    int count = generate_moves(position, moves, 0);
    if (depth == 1)
        return (unsigned long)count;
    unsigned long total = 0;
    for (int i = 0; i < count; i++) {
        Engine_position next = *position;
        make_move(&next, moves[i]);
        total += perft(&next, depth - 1);
    }
    return total;
}

struct Perft_case {
    const char* name;
    const char* rows[8]; // row 1 first; in each row the codes of columns 1 to 8, as a save has them
    int side;
    unsigned long counts[5]; // from depth 1 on; 0 ends the list
};

static const Perft_case cases[] = {
    {"the start of a game",
     {"01010101", "10101010", "01010101", "00000000", "00000000", "30303030", "03030303",
      "30303030"},
     1, {7, 49, 379, 2872, 23582}},
    {"a crowded middle game, black to move",
     {"01010100", "10100010", "00010001", "10103000", "03000100", "30000030", "03030003",
      "30303000"},
     2, {6, 54, 390, 3586, 27181}},
    {"kings in the endgame, white to move",
     {"00000000", "00200000", "00000000", "00004000", "01000000", "00000000", "00030000",
      "00000020"},
     1, {17, 202, 3251, 31275, 488783}},
    {"kings in the endgame, black to move",
     {"00000000", "00200000", "00000000", "00004000", "01000000", "00000000", "00030000",
      "00000020"},
     2, {14, 233, 2297, 36621, 339852}},
    {"men on their far rows, as a loaded save may have them",
     {"03000000", "00000000", "00000000", "00100000", "00030000", "00000000", "00000000",
      "10000000"},
     1, {2, 2, 4, 8, 12}},
    {"a king before units side by side and a man behind them",
     {"00000000", "20000000", "03000000", "00300000", "00000000", "00001000", "00000400",
      "00000000"},
     1, {3, 18, 117, 913, 8131}},
};

int main(int argc, char** argv)
{
    int print = argc > 1 && strcmp(argv[1], "--print") == 0;
    int passed = 0, failed = 0;
    for (unsigned c = 0; c < sizeof cases / sizeof cases[0]; c++) {
        const Perft_case& test = cases[c];
        int board[9][9];
        memset(board, 0, sizeof board);
        for (int y = 1; y <= 8; y++)
            for (int x = 1; x <= 8; x++)
                board[x][y] = test.rows[y - 1][x - 1] - '0';
        Engine_position position;
        set_position(&position, board, test.side);
        if (print)
            printf("%s:", test.name);
        for (int depth = 1; depth <= 5 && (print || test.counts[depth - 1]); depth++) {
            unsigned long counted = perft(&position, depth);
            if (print) {
                printf(" %lu", counted);
            } else if (counted == test.counts[depth - 1]) {
                passed++;
            } else {
                failed++;
                printf("FAILED: %s, depth %d: %lu moves, not %lu\n", test.name, depth, counted,
                       test.counts[depth - 1]);
            }
        }
        if (print)
            printf("\n");
    }
    if (!print)
        printf("%d passed, %d failed\n", passed, failed);
    return failed != 0 || passed == 0;
}
