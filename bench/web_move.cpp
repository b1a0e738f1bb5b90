// web_move.cpp: what a level-3 computer move costs in the browser's build beside the native one:
// the same searches on the same positions (the engine's cost positions, black to move), built
// once for this machine and once by emscripten with the page's flags, each timed by its own clock.
// scripts/web-benchmark runs both and prints them side by side.
//   web_move [REPEATS]   one line a position: "move N: MILLISECONDS ms (median of REPEATS)"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "computer.h"
#include "game.h"

namespace {

struct Test_position {
    const char* name;
    const char* kind;
    const char* rows; // row 1 first, eight codes a row
};

const Test_position positions[] = {
    {"opening", "opening",
     "01010101"
     "10101010"
     "00010101"
     "00100000"
     "00000000"
     "30303030"
     "03030303"
     "30303030"},
    {"opening, fourth move", "opening",
     "01010101"
     "10101010"
     "00010001"
     "00101010"
     "00030000"
     "30003030"
     "03030303"
     "30303030"},
    {"crowded middle game", "middle game",
     "01010001"
     "10001010"
     "01000100"
     "00101010"
     "03030300"
     "30003000"
     "03000303"
     "30303000"},
    {"middle game with kings", "middle game",
     "00010001"
     "10000000"
     "01000104"
     "00101000"
     "00030300"
     "30000010"
     "03000300"
     "00300000"},
    {"four kings", "endgame",
     "00000000"
     "00000000"
     "00020000"
     "00000000"
     "00000400"
     "04000000"
     "00000000"
     "20000000"},
    {"kings and men", "endgame",
     "00000000"
     "00004000"
     "01000000"
     "00000010"
     "00020000"
     "00000000"
     "03000300"
     "00000020"},
    {"sixteen kings, as a loaded save may hold", "kings",
     "02020202"
     "20000000"
     "00020002"
     "20004000"
     "04000202"
     "40004000"
     "04040004"
     "40000040"},
    // The costliest boards of 11 kings a side found by climbing on the ARM count (--climb).
    {"eleven kings a side, the costliest found", "kings",
     "02000004"
     "00002000"
     "04000002"
     "40404020"
     "04000204"
     "40400020"
     "02040202"
     "20200040"},
    {"eleven kings a side, the second costliest found", "kings",
     "00040400"
     "40404000"
     "04000404"
     "40002020"
     "02020002"
     "20000000"
     "02020402"
     "20002040"},
};

const int position_count = int(sizeof positions / sizeof positions[0]);

void set_board(const char* rows)
{
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            field[x][y] = rows[(y - 1) * 8 + x - 1] - '0';
}

} // namespace

int main(int argc, char** argv)
{
    int repeats = argc > 1 ? std::atoi(argv[1]) : 5;
    for (int p = 0; p < position_count; p++) {
        std::vector<double> times;
        Computer_move move = {};
        for (int r = 0; r < repeats; r++) {
            set_board(positions[p].rows);
            auto start = std::chrono::steady_clock::now();
            computer_move(2, 3, &move);
            std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            times.push_back(took.count());
        }
        std::sort(times.begin(), times.end());
        std::printf("move %d: %.2f ms (median of %d; %s; [%d,%d] to [%d,%d])\n", p,
                    times[times.size() / 2], repeats, positions[p].name, move.from_x, move.from_y,
                    move.to_x, move.to_y);
    }
    std::printf("moves timed\n");
    return 0;
}
