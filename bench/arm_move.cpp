// arm_move.cpp: one computer move and nothing else, built for the console's processor so that an
// emulator can count the instructions it runs (korvan_engine_cost --arm). Plain C++98 with no
// SDL, like the engine it links.
//
//   arm_move LEVEL SIDE ROWS [WORK] [--no-search]
//
// ROWS: 64 unit codes, row 1 first, eight a row, as a save has them; SIDE 1 white, 2 black.
// WORK, when given, replaces the level's budget of work. With --no-search it does everything but
// the search, so that the difference of two counts is the search's own. Prints the move's
// squares, the depth, the score, whether a move was found, the positions visited and the work.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine.h"
#include "search.h"

int main(int argc, char** argv)
{
    int searched = 1;
    long work = 0;
    for (int i = 4; i < argc; i++) {
        if (strcmp(argv[i], "--no-search") == 0)
            searched = 0;
        else
            work = atol(argv[i]);
    }
    if (argc < 4 || argc > 6 || strlen(argv[3]) != 64) {
        fprintf(stderr, "usage: arm_move LEVEL SIDE ROWS [WORK] [--no-search]\n");
        return 2;
    }
    int board[9][9];
    memset(board, 0, sizeof board);
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            board[x][y] = argv[3][(y - 1) * 8 + x - 1] - '0';
    Engine_position position;
    set_position(&position, board, atoi(argv[2]));
    Search_result result;
    memset(&result, 0, sizeof result);
    Search_settings settings = level_settings(atoi(argv[1]));
    if (work > 0)
        settings.work = work;
    if (searched)
        search(&result, &position, settings);
    printf("%d %d %d %d %d %ld %ld\n", result.move.from, result.move.to, result.depth, result.score,
           result.found, result.nodes, result.work);
    return 0;
}
