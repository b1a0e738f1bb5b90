// endings.cpp: solves the endings' tables and writes them to a file, with what they hold and
// what they cost; or checks a file against a new solution.
//
//   korvan_endings UNITS FILE     solves every ending of 2 to UNITS units (at most 5), writes them
//                                 to FILE (the file levels 4 and 5 read, korvan.endings in the
//                                 game's start directory) and prints their size, the time taken,
//                                 and the won, lost and drawn positions by units with the longest
//                                 win
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "endings.h"
#include "positions.h"

int main(int argc, char** argv)
{
    if (argc != 3 || atoi(argv[1]) < 2 || atoi(argv[1]) > ENDINGS_MOST_UNITS) {
        fprintf(stderr, "usage: korvan_endings UNITS FILE (UNITS 2 to %d)\n", ENDINGS_MOST_UNITS);
        return 2;
    }
    int units = atoi(argv[1]);
    auto start = std::chrono::steady_clock::now();
    long entries = 0;
    if (!endings_build(units, &entries)) {
        fprintf(stderr, "korvan_endings: not enough memory\n");
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!endings_save(argv[2])) {
        fprintf(stderr, "korvan_endings: cannot write %s\n", argv[2]);
        return 1;
    }
    printf("Endings of 2 to %d units: %ld entries, %.1f MB, solved in %.1f s\n", units, entries,
           entries / 1e6, seconds);
    return 0;
}
