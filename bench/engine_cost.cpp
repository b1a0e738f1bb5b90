// engine_cost.cpp: what one computer move costs, in instructions, on a fixed set of positions:
// openings, crowded middle games, kings in the endgame and a board full of kings, black to move,
// at each level.
//
//   korvan_engine_cost            one search per position and level, each between callgrind
//                                 client requests (run it under valgrind --tool=callgrind
//                                 --collect-atstart=no; scripts/computer-benchmark does)
//   korvan_engine_cost --table DIR   reads the dumps that run left in DIR and prints the table
//
// Instructions do not depend on the machine, so they stand for the console's 200 MHz ARM
// without one: 150 million are about one second there.
// Without valgrind's headers the client requests do nothing: the searches still run.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"
#include "search.h"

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
    {"sixteen kings, as a loaded save may hold", "kings",
     "02020202"
     "20000000"
     "00020002"
     "20004000"
     "04000202"
     "40004000"
     "04040004"
     "40000040"},
    {"kings and men", "endgame",
     "00000000"
     "00004000"
     "01000000"
     "00000010"
     "00020000"
     "00000000"
     "03000300"
     "00000020"},
};

const long budget[4] = {0, 5000000, 40000000, 150000000};

std::string case_name(int position, int level)
{
    return "p" + std::to_string(position) + "-l" + std::to_string(level);
}

Engine_position position_of(const Test_position& test)
{
    int board[9][9] = {};
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            board[x][y] = test.rows[(y - 1) * 8 + x - 1] - '0';
    Engine_position position;
    set_position(&position, board, 2);
    return position;
}

int run()
{
    printf("| position | level | depth | nodes | move | time here |\n| --- | --- | --- | --- | --- "
           "| --- |\n");
    for (int p = 0; p < int(sizeof positions / sizeof positions[0]); p++)
        for (int level = 1; level <= 3; level++) {
            Engine_position position = position_of(positions[p]);
            Search_result result;
            Search_settings settings = level_settings(level);
            auto started = std::chrono::steady_clock::now();
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            search(&result, &position, settings);
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(case_name(p, level).c_str());
            double ms = std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now() - started)
                            .count();
            printf("| %s | %d | %d | %ld | [%d,%d] to [%d,%d] | %.1f ms |\n", positions[p].name,
                   level, result.depth, result.nodes, engine_x(result.move.from),
                   engine_y(result.move.from), engine_x(result.move.to), engine_y(result.move.to),
                   ms);
        }
    return 0;
}

// The instructions of each dump in the directory, by the name its client request gave it.
std::map<std::string, long> read_dumps(const char* directory)
{
    std::map<std::string, long> counts;
    DIR* dir = opendir(directory);
    if (!dir)
        return counts;
    while (dirent* entry = readdir(dir)) {
        std::ifstream file(std::string(directory) + "/" + entry->d_name);
        std::string line, name;
        long total = -1;
        while (std::getline(file, line)) {
            const std::string trigger = "desc: Trigger: Client Request: ";
            if (line.rfind(trigger, 0) == 0)
                name = line.substr(trigger.size());
            else if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
                total = atol(line.c_str() + line.find(' ') + 1);
        }
        if (!name.empty() && total >= 0)
            counts[name] = total;
    }
    closedir(dir);
    return counts;
}

std::string millions(long instructions)
{
    char text[32];
    snprintf(text, sizeof text, "%.2f M", instructions / 1e6);
    return text;
}

int table(const char* directory)
{
    std::map<std::string, long> counts = read_dumps(directory);
    int count = int(sizeof positions / sizeof positions[0]);
    printf("| position | kind | level 1 | level 2 | level 3 |\n| --- | --- | --- | --- | --- |\n");
    long most[4] = {0, 0, 0, 0}, sum[4] = {0, 0, 0, 0};
    for (int p = 0; p < count; p++) {
        printf("| %s | %s |", positions[p].name, positions[p].kind);
        for (int level = 1; level <= 3; level++) {
            auto found = counts.find(case_name(p, level));
            if (found == counts.end()) {
                fprintf(stderr, "no callgrind dump for %s in %s\n", case_name(p, level).c_str(),
                        directory);
                return 1;
            }
            most[level] = std::max(most[level], found->second);
            sum[level] += found->second;
            printf(" %s |", millions(found->second).c_str());
        }
        printf("\n");
    }
    printf("| mean | |");
    for (int level = 1; level <= 3; level++)
        printf(" %s |", millions(sum[level] / count).c_str());
    printf("\n| most | |");
    for (int level = 1; level <= 3; level++)
        printf(" %s |", millions(most[level]).c_str());
    printf("\n| target | |");
    for (int level = 1; level <= 3; level++)
        printf(" < %s |", millions(budget[level]).c_str());
    printf("\n| verdict | |");
    for (int level = 1; level <= 3; level++)
        printf(" %s |", most[level] < budget[level] ? "met" : "MISSED");
    printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && !strcmp(argv[1], "--table"))
        return table(argv[2]);
    if (argc != 1) {
        fprintf(stderr, "usage: korvan_engine_cost [--table DIR]\n");
        return 2;
    }
    return run();
}
