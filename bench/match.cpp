// match.cpp: how strong the computer plays: whole games against a random mover, a greedy mover,
// a plain alpha-beta reference player and its own levels, from varied openings, on both colours;
// and how often its move gives away a man, by a deep material search. Prints one table a part.
//
//   korvan_match [--quick] [--games N] [--seed S] [--part NAME]... [--positions N]
//                [--print-blunders] [--verbose] [--level L]... [--depth D]... [--endings FILE]
//
//   --quick        one opening a pairing, games drawn after 40 plies, level 3 only against
//                  level 1, the reference player at depths 2 and 4 only, three positions for
//                  the blunder count and a deep search of 6 plies
//   --games N      openings a pairing (100 unless given), each played twice, colours swapped
//   --part NAME    movers (random and greedy movers), reference (the levels against the reference
//                  player at depths 2, 4, 6 and 8), levels (the levels against each other),
//                  blunders (the blunder count on positions from the reference games; it plays
//                  those games too); all four unless given
//   --positions N  positions for the blunder count (300 unless given)
//   --print-blunders  each blunder's position, black to move, as the computer's tests list units
//   --verbose      one line a game on standard error: result, why, and the units left
//   --level L, --depth D   only these levels (1 to 5) and reference depths (2 to 10) in the
//                  reference table (each may be given more than once); levels 1 to 3 and depths
//                  2, 4, 6 and 8 unless given
//   --endings FILE the endings' tables that levels 4 and 5 read (korvan_endings writes them);
//                  without it they play without
//   --variety SEED the computer's moves varied as the desktop game varies them, by this seed
//   --margin M     with --variety, a margin in points in place of the level's own, while the
//                  board holds U units or more (--margin-units U; 24 unless given), and no
//                  variety with fewer
//   --first N      leaves out the first N openings, so that a long match can be shared between
//                  processes
//   --weights FILE (korvan_match_tuning only) the evaluation's weights for every level, as the
//                  tuning prints them
//
// An opening is 2 to 6 random plies from the new-game board that leave the material even; no
// two openings are the same position. A side with no unit or no move loses; a game is drawn
// after 150 plies, or after 40 plies without a capture. A win scores 1, a draw 1/2.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "endings.h"
#include "engine.h"
#include "evaluate.h"
#include "positions.h"
#include "reference.h"
#include "search.h"

namespace {

// ---- The players ------------------------------------------------------------------------------

enum Kind { random_mover, greedy_mover, computer, reference };

// The computer's variety (--variety): its moves chosen by this seed within its level's margin.
bool varied = false;
unsigned variety_seed = 0;
// A margin in place of the level's own (--margin), to try others.
int margin_wanted = -1;
// The fewest units on the board for that margin (--margin-units); with fewer, no variety.
int units_wanted = VARIED_UNITS;
int units_of(const Engine_position& position, int side);

struct Player {
    Kind kind;
    int level; // the computer's level, or the reference player's depth
    std::string name() const
    {
        if (kind == random_mover)
            return "random mover";
        if (kind == greedy_mover)
            return "greedy mover";
        if (kind == reference)
            return "depth " + std::to_string(level);
        return "level " + std::to_string(level);
    }
};

// What a move takes, a king counting as three men.
int greedy_value(const Engine_position& position, Engine_move move)
{
    if (!move.taken)
        return 0;
    Engine_position after = position;
    make_move(&after, move);
    int value = 0;
    for (int square = 0; square < ENGINE_SQUARES; square++) {
        int before = unit_on(&position, square);
        if (before != EMPTY && unit_on(&after, square) == EMPTY && square != int(move.from))
            value += before == WHITE_KING || before == BLACK_KING ? 3 : 1;
    }
    return value;
}

struct Counts {
    long nodes = 0, work = 0, moves = 0;
    double seconds = 0, most_seconds = 0;
};

Engine_move choose(const Player& player, const Engine_position& position, const Engine_move* moves,
                   int count, std::mt19937& random, Reference& referee, Counts* counts)
{
    auto any = [&] { return moves[std::uniform_int_distribution<int>(0, count - 1)(random)]; };
    if (player.kind == random_mover)
        return any();
    if (player.kind == greedy_mover) {
        int best = 0;
        std::vector<Engine_move> best_moves;
        for (int i = 0; i < count; i++) {
            int value = greedy_value(position, moves[i]);
            if (value > best)
                best = value, best_moves.clear();
            if (value == best && value > 0)
                best_moves.push_back(moves[i]);
        }
        if (best_moves.empty())
            return any();
        int last = int(best_moves.size()) - 1;
        return best_moves[std::uniform_int_distribution<int>(0, last)(random)];
    }
    if (player.kind == reference)
        return referee.choose(position, player.level);
    Search_result result;
    auto start = std::chrono::steady_clock::now();
    if (varied)
        search_varied(&result, &position, level_settings(player.level),
                      margin_wanted < 0 ? level_margin(player.level, &position)
                      : units_of(position, 1) + units_of(position, 2) >= units_wanted
                          ? margin_wanted
                          : -1,
                      variety_seed);
    else
        search(&result, &position, level_settings(player.level));
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (counts) {
        counts->nodes += result.nodes;
        counts->moves++;
        counts->seconds += seconds;
        counts->most_seconds = std::max(counts->most_seconds, seconds);
    }
    return result.move;
}

// ---- Openings and games -----------------------------------------------------------------------

int units_of(const Engine_position& position, int side)
{
    return position.men_count[side - 1] + position.kings_count[side - 1];
}

struct Opening {
    Engine_position position;
    int plies;
};

// The openings of a seed: 2 to 6 random plies, material even, each position once.
std::vector<Opening> openings_of(unsigned seed, int count)
{
    std::vector<Opening> openings;
    std::set<std::string> seen;
    std::mt19937 random(seed * 7919u + 1);
    while (int(openings.size()) < count) {
        Engine_position position = new_game_position();
        int plies = 2 + int(openings.size()) % 5;
        bool ended = false;
        for (int ply = 0; ply < plies && !ended; ply++) {
            Engine_move moves[ENGINE_MOST_MOVES];
            int moves_count = moves_in_reading_order(position, moves, ENGINE_ALL_MOVES);
            if (moves_count == 0)
                ended = true;
            else
                make_move(&position,
                          moves[std::uniform_int_distribution<int>(0, moves_count - 1)(random)]);
        }
        std::string text;
        for (unsigned int bits : {position.men[0], position.men[1], position.kings[0],
                                  position.kings[1], unsigned(position.colour)})
            text += std::to_string(bits) + " ";
        if (ended || units_of(position, 1) != units_of(position, 2) || !seen.insert(text).second)
            continue;
        openings.push_back({position, plies});
    }
    return openings;
}

struct Game_end {
    int winner; // 0 drawn
    int plies;
    Engine_position last;
};

bool verbose = false;
// A game is drawn after this many plies (40 in a quick run).
int most_plies = 150;
bool quick = false;
// The levels and reference depths of the reference table; all when empty.
std::set<int> only_levels, only_depths;

// One line a game on standard error: the players, the result, why, and the units left.
void report(const std::string& white, const std::string& black, const Game_end& end, int quiet)
{
    if (!verbose)
        return;
    int units[5] = {0, 0, 0, 0, 0};
    for (int square = 0; square < ENGINE_SQUARES; square++)
        units[unit_on(&end.last, square)]++;
    fprintf(stderr,
            "%s - %s: %s after %d plies (%s); white %d men %d kings, black %d men %d kings\n",
            white.c_str(), black.c_str(),
            end.winner == 1 ? "1-0" : end.winner == 2 ? "0-1" : "draw", end.plies,
            end.winner ? "no move" : quiet >= 40 ? "40 quiet plies" : "150 plies", units[1],
            units[2], units[3], units[4]);
}

// A position the measured side was to move in, and the move it chose.
struct Sample {
    Engine_position position;
    Engine_move move;
};

// One game from the opening. The measured side's searches are counted, and the positions it
// moved in are kept when samples is given.
Game_end play(const Player& white, const Player& black, int measured_side, const Opening& opening,
              std::mt19937& random, Reference& referee, Counts* counts,
              std::vector<Sample>* samples)
{
    Engine_position position = opening.position;
    int quiet = 0;
    for (int ply = opening.plies;; ply++) {
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = moves_in_reading_order(position, moves, ENGINE_ALL_MOVES);
        if (count == 0 || ply >= most_plies || quiet >= 40) {
            Game_end end = {count == 0 ? 3 - side_to_move(position) : 0, ply, position};
            report(white.name(), black.name(), end, quiet);
            return end;
        }
        const Player& mover = side_to_move(position) == 1 ? white : black;
        bool measured = side_to_move(position) == measured_side && mover.kind == computer;
        Engine_move move =
            choose(mover, position, moves, count, random, referee, measured ? counts : nullptr);
        if (measured && samples)
            samples->push_back({position, move});
        quiet = move.taken ? 0 : quiet + 1;
        make_move(&position, move);
    }
}

struct Result {
    int won = 0, drawn = 0, lost = 0;
    long plies = 0;
    Counts counts;
    int games() const { return won + drawn + lost; }
    double score() const { return games() ? 100.0 * (won + 0.5 * drawn) / games() : 0; }
};

Result play_pairing(const Player& player, const Player& opponent,
                    const std::vector<Opening>& openings, unsigned seed,
                    std::vector<Sample>* samples)
{
    std::mt19937 random(seed);
    Reference referee(false);
    Result result;
    for (const Opening& opening : openings)
        for (int player_side = 1; player_side <= 2; player_side++) {
            const Player& white = player_side == 1 ? player : opponent;
            const Player& black = player_side == 1 ? opponent : player;
            Game_end end = play(white, black, player_side, opening, random, referee,
                                &result.counts, samples);
            result.plies += end.plies;
            if (end.winner == 0)
                result.drawn++;
            else if (end.winner == player_side)
                result.won++;
            else
                result.lost++;
        }
    return result;
}

// ---- Blunders ---------------------------------------------------------------------------------

// The deep search's plies (6 in a quick run).
int blunder_depth = 10;

std::string square_text(int square)
{
    return "[" + std::to_string(engine_x(square)) + "," + std::to_string(engine_y(square)) + "]";
}

std::string move_text(Engine_move move)
{
    return square_text(move.from) + " to " + square_text(move.to);
}

// The position turned half round with the colours swapped, so that black is to move.
Sample as_black(const Sample& sample)
{
    if (side_to_move(sample.position) == 2)
        return sample;
    Sample turned = sample;
    auto turn = [](int square) {
        return engine_square(9 - engine_x(square), 9 - engine_y(square));
    };
    static const int swapped[5] = {EMPTY, BLACK_MAN, BLACK_KING, WHITE_MAN, WHITE_KING};
    int board[9][9] = {};
    for (int square = 0; square < ENGINE_SQUARES; square++) {
        int to = turn(square);
        board[engine_x(to)][engine_y(to)] = swapped[unit_on(&sample.position, square)];
    }
    set_position(&turned.position, board, 2);
    turned.move.from = turn(sample.move.from) & 31;
    turned.move.to = turn(sample.move.to) & 31;
    return turned;
}

void print_blunder(int level, const Sample& sample, Engine_move best, int best_score,
                   int move_score)
{
    Sample black = as_black(sample);
    static const char* names[5] = {"", "WHITE_MAN", "WHITE_KING", "BLACK_MAN", "BLACK_KING"};
    printf("level %d played %s (%d), the deep search %s (%d):\n  {", level,
           move_text(black.move).c_str(), move_score,
           move_text(as_black({sample.position, best}).move).c_str(), best_score);
    const char* separator = "";
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++) {
            int code = unit_on(&black.position, engine_square(x, y));
            if (code != EMPTY) {
                printf("%s{%d, %d, %s}", separator, x, y, names[code]);
                separator = ", ";
            }
        }
    printf("}\n");
}

struct Blunders {
    int positions = 0, blunders = 0;
};

// The moves the deep material search scores at least a man below its best.
Blunders count_blunders(int level, const std::vector<Sample>& samples, int wanted, bool print)
{
    Blunders result;
    Reference deep(true);
    int total = int(samples.size());
    int taken = std::min(wanted, total);
    for (int i = 0; i < taken; i++) {
        const Sample& sample = samples[size_t(i) * size_t(total) / size_t(taken)];
        int best_score = 0;
        Engine_move best = deep.choose(sample.position, blunder_depth, &best_score);
        int move_score = deep.score_of(sample.position, sample.move, blunder_depth);
        result.positions++;
        if (move_score <= best_score - Reference::MAN) {
            result.blunders++;
            if (print)
                print_blunder(level, sample, best, best_score, move_score);
        }
    }
    return result;
}

// ---- The tables -------------------------------------------------------------------------------

std::string percent(double value)
{
    char text[32];
    snprintf(text, sizeof text, "%.1f %%", value);
    return text;
}

void movers_and_levels(const char* part, const std::vector<Opening>& openings, unsigned seed)
{
    struct Pairing {
        Player player, opponent;
        int target_percent;
    };
    const std::vector<Pairing> movers = {
        {{computer, 1}, {random_mover, 0}, 90}, {{computer, 2}, {random_mover, 0}, 0},
        {{computer, 3}, {random_mover, 0}, 0},  {{computer, 1}, {greedy_mover, 0}, 0},
        {{computer, 2}, {greedy_mover, 0}, 95}, {{computer, 3}, {greedy_mover, 0}, 95},
    };
    const std::vector<Pairing> levels = {
        {{computer, 2}, {computer, 1}, 60},
        {{computer, 3}, {computer, 1}, 75},
        {{computer, 3}, {computer, 2}, 60},
    };
    printf("| player | opponent | games | won | drawn | lost | score | target | verdict | "
           "plies a game | player's nodes a move |\n");
    printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (const Pairing& pairing : strcmp(part, "movers") ? levels : movers) {
        if (quick && pairing.player.level == 3 &&
            !(pairing.opponent.kind == computer && pairing.opponent.level == 1))
            continue;
        Result result = play_pairing(pairing.player, pairing.opponent, openings, seed, nullptr);
        std::string target =
            pairing.target_percent ? "≥ " + std::to_string(pairing.target_percent) + " %" : "—";
        const char* verdict = !pairing.target_percent                ? "—"
                               : result.score() >= pairing.target_percent ? "met"
                                                                          : "MISSED";
        printf("| %s | %s | %d | %d | %d | %d | %s | %s | %s | %.0f | %ld |\n",
               pairing.player.name().c_str(), pairing.opponent.name().c_str(), result.games(),
               result.won, result.drawn, result.lost, percent(result.score()).c_str(),
               target.c_str(), verdict,
               result.games() ? double(result.plies) / result.games() : 0.0,
               result.counts.moves ? result.counts.nodes / result.counts.moves : 0);
        fflush(stdout);
    }
}

void against_reference(const std::vector<Opening>& openings, unsigned seed, bool blunders,
                       int positions, bool print_blunders)
{
    std::vector<int> depths = {2, 4, 6, 8}, levels = {1, 2, 3};
    if (!only_depths.empty())
        depths.assign(only_depths.begin(), only_depths.end());
    if (!only_levels.empty())
        levels.assign(only_levels.begin(), only_levels.end());
    // The targets: level 2 against depth 6, level 3 against depth 8, the desktop's levels 4 and
    // 5 against depth 10, and these two lose no game.
    auto target = [](int level, int depth) {
        return level == 2 && depth == 6    ? 60
               : level == 3 && depth == 8  ? 75
               : level == 4 && depth == 10 ? 85
               : level == 5 && depth == 10 ? 92
                                           : 0;
    };
    printf("| level |");
    for (int depth : depths)
        printf(" vs depth %d |", depth);
    printf(" positions a move | seconds a move, mean / most |\n|");
    for (size_t i = 0; i < depths.size() + 3; i++)
        printf(" --- |");
    printf("\n");
    std::vector<std::string> verdicts;
    std::vector<Sample> samples[6];
    for (int level : levels) {
        printf("| level %d |", level);
        Counts counts;
        for (int depth : depths) {
            Result result = play_pairing({computer, level}, {reference, depth}, openings, seed,
                                         &samples[level]);
            counts.nodes += result.counts.nodes, counts.moves += result.counts.moves;
            counts.seconds += result.counts.seconds;
            counts.most_seconds = std::max(counts.most_seconds, result.counts.most_seconds);
            printf(" %s (%d–%d–%d) |", percent(result.score()).c_str(), result.won, result.drawn,
                   result.lost);
            fflush(stdout);
            if (int wanted = target(level, depth)) {
                bool met = result.score() >= wanted && (level < 4 || result.lost == 0);
                verdicts.push_back("level " + std::to_string(level) + " against depth " +
                                   std::to_string(depth) + ": " + percent(result.score()) +
                                   ", target ≥ " + std::to_string(wanted) + " %" +
                                   (level >= 4 ? " and no game lost" : "") + ": " +
                                   (met ? "met" : "MISSED"));
            }
        }
        printf(" %ld | %.3f / %.3f s |\n", counts.moves ? counts.nodes / counts.moves : 0,
               counts.moves ? counts.seconds / counts.moves : 0.0, counts.most_seconds);
    }
    printf("\nEach cell: the score, then won–drawn–lost, of %zu games.\n", openings.size() * 2);
    for (const std::string& verdict : verdicts)
        printf("- %s\n", verdict.c_str());
    if (!blunders)
        return;
    printf("\n| level | positions | blunders | rate | target | verdict |\n");
    printf("| --- | --- | --- | --- | --- | --- |\n");
    for (int level : levels) {
        Blunders counted = count_blunders(level, samples[level], positions, print_blunders);
        double rate = counted.positions ? 100.0 * counted.blunders / counted.positions : 0;
        printf("| level %d | %d | %d | %s | %s | %s |\n", level, counted.positions,
               counted.blunders, percent(rate).c_str(), level == 3 ? "≤ 2 %" : "—",
               level != 3 ? "—" : rate <= 2.0 ? "met" : "MISSED");
        fflush(stdout);
    }
}

#ifdef KORVAN_TUNING
// The weights of a file as the tuning prints them, in place of the built-in ones, for every level.
bool read_weights(const char* file)
{
    FILE* in = fopen(file, "r");
    if (!in) {
        perror(file);
        return false;
    }
    for (int i = 0; i < EVALUATION_WEIGHTS; i++) {
        int c;
        while ((c = fgetc(in)) != EOF && c != '-' && (c < '0' || c > '9'))
            ;
        if (c == EOF || ungetc(c, in) == EOF || fscanf(in, "%d", &evaluation_weights[i]) != 1) {
            fprintf(stderr, "%s: only %d weights\n", file, i);
            fclose(in);
            return false;
        }
    }
    fclose(in);
    evaluation_weights_changed();
    return true;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    int games = 100, positions = 300, first = 0;
    unsigned seed = 1;
    bool print_blunders = false;
    std::set<std::string> parts;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--quick")) {
            games = 1, positions = 3, blunder_depth = 6, most_plies = 40, quick = true;
            only_levels.insert(1);
            only_levels.insert(2);
            only_depths.insert(2);
            only_depths.insert(4);
        }
        else if (!strcmp(argv[i], "--games") && i + 1 < argc)
            games = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--positions") && i + 1 < argc)
            positions = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = unsigned(atoi(argv[++i]));
        else if (!strcmp(argv[i], "--part") && i + 1 < argc)
            parts.insert(argv[++i]);
        else if (!strcmp(argv[i], "--print-blunders"))
            print_blunders = true;
        else if (!strcmp(argv[i], "--verbose"))
            verbose = true;
        else if (!strcmp(argv[i], "--level") && i + 1 < argc)
            only_levels.insert(atoi(argv[++i]));
        else if (!strcmp(argv[i], "--depth") && i + 1 < argc)
            only_depths.insert(atoi(argv[++i]));
        else if (!strcmp(argv[i], "--variety") && i + 1 < argc)
            varied = true, variety_seed = unsigned(strtoul(argv[++i], nullptr, 10));
        else if (!strcmp(argv[i], "--margin") && i + 1 < argc)
            margin_wanted = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--margin-units") && i + 1 < argc)
            units_wanted = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--first") && i + 1 < argc)
            first = atoi(argv[++i]);
#ifdef KORVAN_TUNING
        else if (!strcmp(argv[i], "--weights") && i + 1 < argc) {
            if (!read_weights(argv[++i]))
                return 2;
        }
#endif
        else if (!strcmp(argv[i], "--endings") && i + 1 < argc) {
            if (!endings_open(argv[++i])) {
                fprintf(stderr, "korvan_match: no endings' tables in %s\n", argv[i]);
                return 2;
            }
        }
        else {
            fprintf(stderr, "usage: korvan_match [--quick] [--games N] [--seed S] [--part "
                            "movers|reference|levels|blunders]... [--positions N] "
                            "[--print-blunders] [--verbose] [--level L]... [--depth D]... "
                            "[--endings FILE] [--first N] [--variety SEED] [--margin M] "
                            "[--margin-units U]\n");
            return 2;
        }
    }
    for (const std::string& part : parts)
        if (part != "movers" && part != "reference" && part != "levels" && part != "blunders") {
            fprintf(stderr, "korvan_match: no part named %s\n", part.c_str());
            return 2;
        }
    for (int level : only_levels)
        if (level < 1 || level > 5) {
            fprintf(stderr, "korvan_match: no level %d\n", level);
            return 2;
        }
    if (parts.empty())
        parts = {"movers", "reference", "levels", "blunders"};
    std::vector<Opening> openings = openings_of(seed, games);
    openings.erase(openings.begin(), openings.begin() + std::min(std::max(first, 0), games));
    const char* separator = "";
    if (quick) {
        printf("A quick run: too few and too short games for its verdicts to mean anything.\n\n");
    }
    for (const char* part : {"movers", "levels"})
        if (parts.count(part)) {
            printf("%s", separator);
            movers_and_levels(part, openings, seed);
            separator = "\n";
        }
    if (parts.count("reference") || parts.count("blunders")) {
        printf("%s", separator);
        against_reference(openings, seed, parts.count("blunders") > 0, positions, print_blunders);
    }
    return 0;
}
