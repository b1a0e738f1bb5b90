// engine_cost.cpp: what one computer move costs, in instructions, on a fixed set of positions:
// openings, crowded middle games, kings in the endgame and boards full of kings, black to move,
// at each level; counted on the console's kind of processor under emulation, and on this machine.
//
//   korvan_engine_cost                one search per position and level, each between callgrind
//                                     client requests (run it under valgrind --tool=callgrind
//                                     --collect-atstart=no); prints each search's depth, positions
//                                     and work
//   korvan_engine_cost --table DIR    reads the dumps that run left in DIR and prints their table
//   korvan_engine_cost --arm PROGRAM [--quick] [--exact] [--level L]
//                                     counts every ARM instruction of each search: PROGRAM is
//                                     bench/arm_move.cpp built for the ARMv4T (-mcpu=arm920t), run
//                                     under qemu-arm-static, once with the search and once without;
//                                     --quick: level 1 on three positions, and one count checked
//                                     both ways; --exact: every count one instruction at a time;
//                                     --level: that level's column only
//   korvan_engine_cost --count PROGRAM LEVEL WORK ROWS
//                                     the ARM count of one search of the board (black to move)
//                                     with that work (0: the level's own)
//   korvan_engine_cost --climb PROGRAM LEVEL WORK STEPS [--seed S]
//                                     looks for the costliest board of 11 or 12 kings a side, by
//                                     hill climbing on the ARM count of a search with that work
//
// How the ARM count is taken: qemu logs every translated block's instructions (-d in_asm) and
// every execution of a block (-d exec, with chaining off so that none goes unlogged); the count
// is the sum of the executed blocks' lengths. With --exact, qemu translates one instruction a
// block (-singlestep) and the count is the number of executions logged: the same number, five
// times slower. qemu's ARM926 runs the program, as Debian's armel C library needs an ARMv5TE to
// start; the engine's own code is ARMv4T code, which runs there instruction for instruction.
// Instructions do not depend on the machine's speed: 200 million are about one second at the
// console's 200 MHz.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "cost_positions.h"
#include "engine.h"
#include "positions.h"
#include "search.h"
#include "units.h"

namespace {

const long budget[4] = {0, 5000000, 40000000, 150000000};

std::string case_name(int position, int level)
{
    return "p" + std::to_string(position) + "-l" + std::to_string(level);
}

// Black to move: the computer's side.
Engine_position black_to_move(const char* rows)
{
    return position_of(rows, 2);
}

std::string move_text(Engine_move move)
{
    char text[32];
    snprintf(text, sizeof text, "[%d,%d] to [%d,%d]", engine_x(move.from), engine_y(move.from),
             engine_x(move.to), engine_y(move.to));
    return text;
}

std::string millions(double instructions)
{
    char text[32];
    snprintf(text, sizeof text, "%.2f M", instructions / 1e6);
    return text;
}

int run()
{
    printf("| position | level | depth | nodes | work | move | time here |\n"
           "| --- | --- | --- | --- | --- | --- | --- |\n");
    for (int p = 0; p < position_count; p++)
        for (int level = 1; level <= 3; level++) {
            Engine_position position = black_to_move(positions[p].rows);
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
            printf("| %s | %d | %d | %ld | %ld | %s | %.1f ms |\n", positions[p].name, level,
                   result.depth, result.nodes, result.work, move_text(result.move).c_str(), ms);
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

// The rows of a table of counts by position and level, then their mean and most, the seconds
// they take at 200 MHz, the budget and the verdict.
void print_counts(const std::vector<std::string>& names, const std::vector<std::string>& kinds,
                  const std::vector<std::vector<double>>& counts, int levels, int only_level = 0)
{
    std::vector<int> shown;
    for (int level = 1; level <= levels; level++)
        if (!only_level || level == only_level)
            shown.push_back(level);
    printf("| position | kind |");
    for (int level : shown)
        printf(" level %d |", level);
    printf("\n| --- | --- |");
    for (size_t i = 0; i < shown.size(); i++)
        printf(" --- |");
    printf("\n");
    std::vector<double> most(levels + 1, 0), sum(levels + 1, 0);
    for (size_t p = 0; p < names.size(); p++) {
        printf("| %s | %s |", names[p].c_str(), kinds[p].c_str());
        for (int level : shown) {
            most[level] = std::max(most[level], counts[p][level]);
            sum[level] += counts[p][level];
            printf(" %s |", millions(counts[p][level]).c_str());
        }
        printf("\n");
    }
    auto row = [&](const char* name, auto cell) {
        printf("| %s | |", name);
        for (int level : shown)
            printf(" %s |", cell(level).c_str());
        printf("\n");
    };
    row("mean", [&](int level) { return millions(sum[level] / double(names.size())); });
    row("most", [&](int level) { return millions(most[level]); });
    row("seconds at 200 MHz, mean / most", [&](int level) {
        char text[48];
        snprintf(text, sizeof text, "%.3f / %.3f s", sum[level] / double(names.size()) / 200e6,
                 most[level] / 200e6);
        return std::string(text);
    });
    row("target", [&](int level) { return "< " + millions(double(budget[level])); });
    row("verdict", [&](int level) {
        return std::string(most[level] < double(budget[level]) ? "met" : "MISSED");
    });
}

int table(const char* directory)
{
    std::map<std::string, long> dumps = read_dumps(directory);
    std::vector<std::string> names, kinds;
    std::vector<std::vector<double>> counts;
    for (int p = 0; p < position_count; p++) {
        names.push_back(positions[p].name);
        kinds.push_back(positions[p].kind);
        counts.push_back(std::vector<double>(4, 0));
        for (int level = 1; level <= 3; level++) {
            auto found = dumps.find(case_name(p, level));
            if (found == dumps.end()) {
                fprintf(stderr, "no callgrind dump for %s in %s\n", case_name(p, level).c_str(),
                        directory);
                return 1;
            }
            counts[p][level] = double(found->second);
        }
    }
    print_counts(names, kinds, counts, 3);
    return 0;
}

// ---- The count on ARM -------------------------------------------------------------------------

struct Arm_run {
    long instructions = -1; // -1: the run failed
    std::string answer;     // what the program printed
};

// Runs the ARM program under qemu and counts the instructions it ran.
Arm_run run_on_arm(const std::string& program, const std::string& arguments, bool exact)
{
    char answer_file[] = "/tmp/korvan-arm-answer.XXXXXX";
    int descriptor = mkstemp(answer_file);
    if (descriptor < 0)
        return Arm_run();
    close(descriptor);
    std::string command = "qemu-arm-static -cpu arm926 " +
                          std::string(exact ? "-singlestep -d nochain,exec"
                                            : "-d in_asm,nochain,exec") +
                          " -D /dev/fd/3 " + program + " " + arguments + " 3>&1 1>" + answer_file;
    FILE* log = popen(command.c_str(), "r");
    Arm_run run;
    if (!log) {
        unlink(answer_file);
        return run;
    }
    // Block lengths by their first instruction's address, from the latest translation.
    std::unordered_map<unsigned long, int> lengths;
    unsigned long block = 0;
    int length = 0;
    bool in_block = false;
    long total = 0;
    static char line[8192];
    while (fgets(line, sizeof line, log)) {
        if (!strncmp(line, "Trace ", 6)) {
            if (exact) {
                total++;
                continue;
            }
            // "Trace 0: 0x... [cs_base/pc/flags/cflags] function"
            const char* fields = strchr(line, '[');
            const char* pc = fields ? strchr(fields, '/') : nullptr;
            if (!pc)
                continue;
            auto found = lengths.find(strtoul(pc + 1, nullptr, 16));
            if (found == lengths.end()) {
                fprintf(stderr, "a block ran that was never translated: %s", line);
                total = -1000000000000L;
                continue;
            }
            total += found->second;
        } else if (!strncmp(line, "IN:", 3)) {
            in_block = true, length = 0;
        } else if (in_block) {
            if (line[0] == '0' && line[1] == 'x') {
                if (length++ == 0)
                    block = strtoul(line, nullptr, 16);
            } else if (line[0] == '\n') {
                if (length)
                    lengths[block] = length;
                in_block = false;
            }
        }
    }
    int status = pclose(log);
    std::ifstream answer(answer_file);
    std::getline(answer, run.answer);
    unlink(answer_file);
    if (status == 0 && total >= 0)
        run.instructions = total;
    return run;
}

std::string arguments_of(int level, const char* rows, long work, bool searched)
{
    return std::to_string(level) + " 2 " + rows + (work ? " " + std::to_string(work) : "") +
           (searched ? "" : " --no-search");
}

// The search's own instructions: a run with it less a run without it.
struct Arm_count {
    long instructions = -1;
    int depth = 0;
    long nodes = 0, work = 0;
    std::string move;
};

Arm_count count_on_arm(const std::string& program, int level, const char* rows, long work,
                       bool exact)
{
    Arm_run with = run_on_arm(program, arguments_of(level, rows, work, true), exact);
    Arm_run without = run_on_arm(program, arguments_of(level, rows, work, false), exact);
    Arm_count count;
    if (with.instructions < 0 || without.instructions < 0)
        return count;
    count.instructions = with.instructions - without.instructions;
    int from = 0, to = 0, score = 0, found = 0;
    sscanf(with.answer.c_str(), "%d %d %d %d %d %ld %ld", &from, &to, &count.depth, &score, &found,
           &count.nodes, &count.work);
    Engine_move move = {};
    move.from = from & 31;
    move.to = to & 31;
    count.move = found ? move_text(move) : "none";
    return count;
}

int arm(const std::string& program, bool quick, bool exact, int only_level)
{
    std::vector<int> chosen;
    for (int p = 0; p < position_count; p++)
        if (!quick || p == 0 || p == 4 || p == position_count - 1)
            chosen.push_back(p);
    int levels = quick ? 1 : 3;
    std::vector<std::string> names, kinds;
    std::vector<std::vector<double>> counts;
    std::string searches = "| position | level | depth | nodes | work | instructions a unit of "
                           "work | move |\n| --- | --- | --- | --- | --- | --- | --- |\n";
    for (int p : chosen) {
        names.push_back(positions[p].name);
        kinds.push_back(positions[p].kind);
        counts.push_back(std::vector<double>(4, 0));
        for (int level = 1; level <= levels; level++) {
            if (only_level && level != only_level)
                continue;
            Arm_count count = count_on_arm(program, level, positions[p].rows, 0, exact);
            if (count.instructions < 0) {
                fprintf(stderr, "the ARM run of %s at level %d failed\n", positions[p].name, level);
                return 1;
            }
            counts.back()[level] = double(count.instructions);
            char row[256];
            snprintf(row, sizeof row, "| %s | %d | %d | %ld | %ld | %.1f | %s |\n",
                     positions[p].name, level, count.depth, count.nodes, count.work,
                     count.work ? double(count.instructions) / double(count.work) : 0.0,
                     count.move.c_str());
            searches += row;
        }
    }
    printf("Instructions of one computer move on ARM (%s):\n\n",
           exact ? "one instruction a block" : "executed blocks by their length");
    print_counts(names, kinds, counts, levels, only_level);
    printf("\n%s", searches.c_str());
    if (quick) {
        // The two ways of counting agree.
        Arm_count blocks = count_on_arm(program, 1, positions[0].rows, 0, false);
        Arm_count singles = count_on_arm(program, 1, positions[0].rows, 0, true);
        printf("\nThe opening at level 1: %ld instructions by blocks, %ld one at a time: %s\n",
               blocks.instructions, singles.instructions,
               blocks.instructions == singles.instructions ? "the same" : "DIFFERENT");
        if (blocks.instructions != singles.instructions)
            return 1;
    }
    return 0;
}

// ---- The costliest boards of kings ------------------------------------------------------------

// A board of 11 or 12 kings a side, black to move.
struct Kings_board {
    char rows[65];
};

int dark_square(int index) // 0 to 31, row 1 first
{
    int y = index / 4 + 1;
    int x = 2 * (index % 4) + (y % 2 ? 2 : 1);
    return (y - 1) * 8 + x - 1;
}

Kings_board random_kings(std::mt19937& random)
{
    Kings_board board;
    memset(board.rows, '0', 64);
    board.rows[64] = '\0';
    std::vector<int> squares(32);
    for (int i = 0; i < 32; i++)
        squares[i] = dark_square(i);
    std::shuffle(squares.begin(), squares.end(), random);
    int white = 11 + int(random() % 2), black = 11 + int(random() % 2);
    for (int i = 0; i < white + black; i++)
        board.rows[squares[i]] = i < white ? '2' : '4';
    return board;
}

// A neighbouring board: a king to an empty square, two kings of either side changing places, or
// one king more or fewer, within 11 and 12 a side.
Kings_board neighbour(const Kings_board& board, std::mt19937& random)
{
    Kings_board next = board;
    std::vector<int> empty, white, black;
    for (int i = 0; i < 32; i++) {
        char code = board.rows[dark_square(i)];
        (code == '0' ? empty : code == '2' ? white : black).push_back(dark_square(i));
    }
    auto pick = [&](const std::vector<int>& from) { return from[random() % from.size()]; };
    switch (random() % 4) {
    case 0:
    case 1: {
        int from = random() % 2 ? pick(white) : pick(black);
        int to = pick(empty);
        std::swap(next.rows[from], next.rows[to]);
        break;
    }
    case 2:
        std::swap(next.rows[pick(white)], next.rows[pick(black)]);
        break;
    default: {
        std::vector<int>& side = random() % 2 ? white : black;
        if (side.size() == 12)
            next.rows[pick(side)] = '0';
        else
            next.rows[pick(empty)] = &side == &white ? '2' : '4';
        break;
    }
    }
    return next;
}

int climb(const std::string& program, int level, long work, int steps, unsigned seed)
{
    std::mt19937 random(seed);
    Kings_board best = random_kings(random);
    long best_count = count_on_arm(program, level, best.rows, work, false).instructions;
    printf("start %s: %ld\n", best.rows, best_count);
    for (int step = 1; step <= steps; step++) {
        Kings_board next = neighbour(best, random);
        Arm_count count = count_on_arm(program, level, next.rows, work, false);
        if (count.instructions >= best_count) {
            best = next, best_count = count.instructions;
            printf("step %d: %s: %ld instructions, %ld work, %.2f a unit\n", step, best.rows,
                   best_count, count.work, double(best_count) / double(count.work));
            fflush(stdout);
        }
    }
    printf("best %s: %ld\n", best.rows, best_count);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && !strcmp(argv[1], "--table"))
        return table(argv[2]);
    if (argc >= 3 && !strcmp(argv[1], "--arm")) {
        bool quick = false, exact = false;
        int level = 0;
        for (int i = 3; i < argc; i++) {
            quick = quick || !strcmp(argv[i], "--quick");
            exact = exact || !strcmp(argv[i], "--exact");
            if (!strcmp(argv[i], "--level") && i + 1 < argc)
                level = atoi(argv[++i]);
        }
        return arm(argv[2], quick, exact, level);
    }
    if (argc == 6 && !strcmp(argv[1], "--count")) {
        Arm_count count = count_on_arm(argv[2], atoi(argv[3]), argv[5], atol(argv[4]), false);
        printf("%s: %ld instructions, depth %d, %ld nodes, %ld work, %.2f a unit, %s\n", argv[5],
               count.instructions, count.depth, count.nodes, count.work,
               count.work ? double(count.instructions) / double(count.work) : 0.0,
               count.move.c_str());
        return count.instructions < 0;
    }
    if (argc >= 6 && !strcmp(argv[1], "--climb"))
        return climb(argv[2], atoi(argv[3]), atol(argv[4]), atoi(argv[5]),
                     argc >= 8 && !strcmp(argv[6], "--seed") ? unsigned(atoi(argv[7])) : 1);
    if (argc != 1) {
        fprintf(stderr, "usage: korvan_engine_cost [--table DIR | --arm PROGRAM [--quick] "
                        "[--exact] [--level L] | --count PROGRAM LEVEL WORK ROWS | --climb "
                        "PROGRAM LEVEL WORK STEPS [--seed S]]\n");
        return 2;
    }
    return run();
}
