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
#include "cost_positions.h"
#include "game.h"

namespace {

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
