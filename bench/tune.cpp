// tune.cpp: how the evaluation's weights were found: the computer plays itself from varied
// openings, and the weights are fitted so that the evaluation of the quiet positions of those
// games foretells their results (a logistic fit, a group of weights at a time, in whole points);
// weights are then set against each other in matches.
//
//   korvan_tune --play GAMES FILE [--seed S] [--work W] [--plies P] [--quiet Q] [--against D,D...]
//                                                          plays the games, keeps their positions;
//                                                          against the reference player at the
//                                                          depths in turn when given
//   korvan_tune --fit FILE [--passes N] [--bound B]        fits the weights, prints them
//   korvan_tune --versus A B OPENINGS [--work W]           plays weights A against weights B
//   korvan_tune --blend MATERIAL FITTED SHARE              prints MATERIAL's worth of a man and
//                                                          a king, with the share (in hundredths)
//                                                          of FITTED's differences between squares
//                                                          and of its other terms
//
// Weights files hold the weights as the fit prints them; "-" stands for the built-in weights, or
// those of --weights FILE, which any of the four takes to start from. A position is kept when
// neither side can take anything, with the game's result for white (1 won, 1/2 drawn, 0 lost).
// Games end as the match program's: no unit or no move loses; P plies (150 unless given), or Q
// without a capture (40 unless given), draw. The searches spend W units of work (150,000 unless
// given; 300,000 in --versus). Built with the engine's sources and KORVAN_TUNING, so that the
// weights can change while it runs; the game itself has them as constants.
//
// How the game's weights were found, on this machine:
//   1. 3,300 games of the first weights (bench/weights/first.txt; a king's room then counted
//      only the squares beside it) against themselves, 130,000 positions; fitted from the first
//      weights, 8 passes.
//   2. 3,000 games of those weights against themselves, 53,000 positions; fitted again from them
//      on both sets of positions, 8 passes: bench/weights/fitted.txt. Each fit beat the weights
//      it started from, 61 % over 200 games or more.
//   3. The results of even games are mostly draws (80 % of the first set), from which the fit
//      learns that material hardly counts late in the game: the fitted weights beat the reference
//      player at depth 8 by 92.5 % of 40 games at level 3, but gave away men that a deep search
//      of material says need not be lost (11 % of their moves). Their differences taken at 35,
//      50 or 100 hundredths onto the first weights' worth of a man and a king (--blend) did about
//      as well as each other (48 to 53 % over 200 games) and better than the fitted weights
//      themselves (62 to 64 %); at 35 the computer kept its men best (1.3 % of moves) and beat
//      the reference player at depth 8 by 86 %. Those are the game's weights.
//   A fit that kept the worth of material fixed (--bound) lost to the plain fit; positions from
//   longer games (--plies 400 --quiet 200) made weights that lost to it too.
//
// Levels 4 and 5 (the desktop's), where depth stops paying, on games against the reference
// player (korvan_match --part reference --level 4 --depth 10 --games 60, 120 games, judged):
//   4. 930 games of level 3's search against the reference player at depths 6, 8 and 10 in turn,
//      on both colours (--play 500 --seed 11, 12 and 13 --work 4000000 --against 6,8,10, each
//      stopped after some 300 games): 26,998 positions, bench/weights/against-reference.txt.xz
//      (unxz before --fit). Fitted from the game's weights, 8 passes: freely, material again
//      came out worth little late, a man 20 to 45 points (bench/weights/fitted-reference.txt);
//      within 12 points of each weight (--bound 12: bench/weights/fitted-reference-bound.txt).
//      Level 4 with the bounded fit scored 75.8 % (63-56-1) against depth 10, where the game's
//      weights score 87.1 % (89-31-0); with its trading down, its kings' room late and its
//      sixteenths against kings put back, 80.0 % over 100 games; the free fit's differences at
//      35 hundredths (--blend), 82.1 % with 3 games lost. Fitted to the results of games between
//      unequal players, the weights learn who played, not how to win.
//   5. Single terms of the game's weights changed and judged by the same match (korvan_match_tuning
//      --weights FILE): trading down when ahead at 4 or 8, 87.9 % (91-29-0) each; the kings' room
//      late at 3 a square, 88.8 % (93-27-0); both, 86.7 % at level 4 and 92.9 % at level 5
//      (92.5 % before). Each is within two or three games of the game's weights: about the
//      spread of a match of 120 games.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
#include "positions.h"
#include "evaluate.h"
#include "units.h"
#include "reference.h"
#include "search.h"

namespace {

bool quiet(const Engine_position& position)
{
    Engine_move moves[ENGINE_MOST_MOVES];
    if (generate_moves(&position, moves, ENGINE_CAPTURES))
        return false;
    // The other side to move, for its captures only: its hash words are left as they were.
    Engine_position other = position;
    other.colour ^= 1;
    return generate_moves(&other, moves, ENGINE_CAPTURES) == 0;
}

std::string rows_of(const Engine_position& position)
{
    std::string rows;
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            rows += char('0' + unit_on(&position, engine_square(x, y)));
    return rows;
}

// The games: the computer against itself, or, with depths, against the reference player at each
// of them in turn, on either colour by turns.
int play(int games, const char* file, unsigned seed, long work, int ply_limit, int quiet_limit,
         const std::vector<int>& depths)
{
    FILE* out = fopen(file, "w");
    if (!out) {
        perror(file);
        return 1;
    }
    std::mt19937 random(seed);
    Search_settings settings = level_settings(3);
    settings.work = work;
    long kept = 0;
    Reference referee(false);
    for (int game = 0; game < games; game++) {
        // The reference player's side (1 white, 2 black) and depth, when it plays.
        int reference_side = depths.empty() ? 0 : 1 + game % 2;
        int depth = depths.empty() ? 0 : depths[size_t(game / 2) % depths.size()];
        Engine_position position = new_game_position();
        int opening = 4 + int(random() % 7);
        std::vector<std::string> positions;
        int quiet_plies = 0, winner = 0;
        for (int ply = 0;; ply++) {
            Engine_move moves[ENGINE_MOST_MOVES];
            int count = moves_in_reading_order(position, moves, ENGINE_ALL_MOVES);
            if (count == 0) {
                winner = 3 - side_to_move(position);
                break;
            }
            if (ply >= ply_limit || quiet_plies >= quiet_limit)
                break;
            Engine_move move;
            if (ply < opening) {
                move = moves[random() % unsigned(count)];
            } else {
                if (ply >= opening + 2 && quiet(position))
                    positions.push_back(rows_of(position) + " " +
                                        char('0' + side_to_move(position)));
                if (side_to_move(position) == reference_side) {
                    move = referee.choose(position, depth);
                } else {
                    Search_result result;
                    search(&result, &position, settings);
                    move = result.move;
                }
            }
            quiet_plies = move.taken ? 0 : quiet_plies + 1;
            make_move(&position, move);
        }
        const char* result = winner == 1 ? "1" : winner == 2 ? "0" : "0.5";
        for (const std::string& line : positions)
            fprintf(out, "%s %s\n", line.c_str(), result);
        kept += long(positions.size());
        if ((game + 1) % 100 == 0)
            fprintf(stderr, "%d games, %ld positions\n", game + 1, kept);
    }
    fclose(out);
    return 0;
}

struct Sample {
    Engine_position position;
    float result;
};

std::vector<Sample> samples;

// White's score of each sample.
double error_of(double scale)
{
    double sum = 0;
    for (const Sample& sample : samples) {
        int score = evaluate(&sample.position);
        if (sample.position.colour)
            score = -score;
        double expected = 1 / (1 + std::exp(-scale * score));
        sum += (sample.result - expected) * (sample.result - expected);
    }
    return sum / double(samples.size());
}

// The scale that best turns the present weights into results.
double fit_scale(double scale, double* best_error)
{
    *best_error = error_of(scale);
    for (double step = scale / 2; step > scale / 1000; step /= 2)
        for (bool better = true; better;) {
            better = false;
            for (double next : {scale + step, scale - step})
                if (next > 0) {
                    double error = error_of(next);
                    if (error < *best_error)
                        *best_error = error, scale = next, better = true;
                }
        }
    return scale;
}

// The weights are fitted in groups that move together, so that a square seldom held cannot
// wander on its own: the men of a row, the men on the edges, the kings of a ring round the
// centre and on the long diagonal, each early and late; each pattern of the home row; each of
// the other weights.
std::vector<std::vector<int>> weight_groups()
{
    std::vector<std::vector<int>> groups;
    for (int late = 0; late < 2; late++) {
        int men = late ? WEIGHT_MAN_LATE : WEIGHT_MAN_EARLY;
        int kings = late ? WEIGHT_KING_LATE : WEIGHT_KING_EARLY;
        for (int row = 0; row < 7; row++) {
            std::vector<int> group;
            for (int i = 0; i < 4; i++)
                group.push_back(men + 4 * row + i);
            groups.push_back(group);
        }
        std::vector<int> edge, rings[4], diagonal;
        for (int bit = 0; bit < 28; bit++) {
            int x = 2 * (bit % 4) + (bit / 4 % 2 ? 1 : 2);
            if (x == 1 || x == 8)
                edge.push_back(men + bit);
        }
        for (int bit = 0; bit < 32; bit++) {
            int x = 2 * (bit % 4) + (bit / 4 % 2 ? 1 : 2), y = bit / 4 + 1;
            int ring = std::max(std::abs(2 * x - 9), std::abs(2 * y - 9)) / 2;
            rings[ring].push_back(kings + bit);
            if (x + y == 9)
                diagonal.push_back(kings + bit);
        }
        groups.push_back(edge);
        for (const std::vector<int>& ring : rings)
            groups.push_back(ring);
        groups.push_back(diagonal);
        for (int pattern = 1; pattern < 16; pattern++)
            groups.push_back({(late ? WEIGHT_HOME_ROW_LATE : WEIGHT_HOME_ROW_EARLY) + pattern});
    }
    for (int i = WEIGHT_RUNAWAY; i < EVALUATION_WEIGHTS; i++)
        groups.push_back({i});
    return groups;
}

int fit(const char* file, int passes, int bound)
{
    FILE* in = fopen(file, "r");
    if (!in) {
        perror(file);
        return 1;
    }
    char rows[80];
    int side;
    float result;
    while (fscanf(in, "%70s %d %f", rows, &side, &result) == 3) {
        Sample sample;
        sample.position = position_of(rows, side);
        sample.result = result;
        samples.push_back(sample);
    }
    fclose(in);
    fprintf(stderr, "%zu positions\n", samples.size());
    evaluation_weights_changed();
    double best_error;
    double scale = fit_scale(0.001, &best_error);
    fprintf(stderr, "scale %.6f, error %.6f\n", scale, best_error);
    std::vector<std::vector<int>> groups = weight_groups();
    // With a bound, each weight stays within it of where it started, and what a man and a king
    // are worth on average, early and late, stays where it was: the fit then moves only the
    // smaller differences between squares and the other terms, and material keeps the first say.
    std::vector<int> start(evaluation_weights, evaluation_weights + EVALUATION_WEIGHTS);
    auto within_bound = [&](const std::vector<int>& group) {
        for (int i : group)
            if (bound && std::abs(evaluation_weights[i] - start[i]) > bound)
                return false;
        return true;
    };
    for (int pass = 0; pass < passes; pass++) {
        int changed = 0;
        int step = pass < passes / 2 ? 4 : 1;
        for (const std::vector<int>& group : groups) {
            int group_step = group[0] == WEIGHT_RUNAWAY_KINGS ? 1 : step;
            for (int direction : {1, -1}) {
                bool improved = false;
                for (;;) {
                    for (int i : group)
                        evaluation_weights[i] += direction * group_step;
                    evaluation_weights_changed();
                    double error = within_bound(group) ? error_of(scale) : best_error;
                    if (error < best_error) {
                        best_error = error, improved = true, changed++;
                    } else {
                        for (int i : group)
                            evaluation_weights[i] -= direction * group_step;
                        evaluation_weights_changed();
                        break;
                    }
                }
                if (improved)
                    break;
            }
        }
        if (bound) {
            for (int table : {WEIGHT_MAN_EARLY, WEIGHT_MAN_LATE, WEIGHT_KING_EARLY,
                              WEIGHT_KING_LATE}) {
                int squares = table == WEIGHT_MAN_EARLY || table == WEIGHT_MAN_LATE ? 28 : 32;
                double drift = 0;
                for (int bit = 0; bit < squares; bit++)
                    drift += evaluation_weights[table + bit] - start[table + bit];
                int shift = int(std::lround(drift / squares));
                for (int bit = 0; bit < 32; bit++)
                    evaluation_weights[table + bit] -= shift;
            }
            evaluation_weights_changed();
            scale = fit_scale(scale, &best_error);
        } else {
            // A man on the first three rows stays worth 100 early: the scale takes the rest.
            double men = 0;
            for (int bit = 0; bit < 12; bit++)
                men += evaluation_weights[WEIGHT_MAN_EARLY + bit];
            double factor = 100.0 * 12 / men;
            for (int i = 0; i < EVALUATION_WEIGHTS; i++)
                if (i != WEIGHT_RUNAWAY_KINGS)
                    evaluation_weights[i] = int(std::lround(evaluation_weights[i] * factor));
            evaluation_weights_changed();
            scale = fit_scale(scale / factor, &best_error);
        }
        fprintf(stderr, "pass %d: %d steps, scale %.6f, error %.6f\n", pass + 1, changed, scale,
                best_error);
        if (!changed && step == 1)
            break;
    }
    for (int i = 0; i < EVALUATION_WEIGHTS; i++)
        printf("%d,%s", evaluation_weights[i], (i + 1) % 16 == 0 ? "\n" : " ");
    printf("\n");
    return 0;
}

bool read_weights(const char* file, std::vector<int>* weights)
{
    weights->assign(evaluation_weights, evaluation_weights + EVALUATION_WEIGHTS);
    if (!strcmp(file, "-"))
        return true;
    FILE* in = fopen(file, "r");
    if (!in) {
        perror(file);
        return false;
    }
    for (int i = 0; i < EVALUATION_WEIGHTS; i++) {
        int c;
        while ((c = fgetc(in)) != EOF && c != '-' && (c < '0' || c > '9'))
            ;
        if (c == EOF || ungetc(c, in) == EOF || fscanf(in, "%d", &(*weights)[i]) != 1) {
            fprintf(stderr, "%s: only %d weights\n", file, i);
            fclose(in);
            return false;
        }
    }
    fclose(in);
    return true;
}

void use_weights(const std::vector<int>& weights)
{
    std::copy(weights.begin(), weights.end(), evaluation_weights);
    evaluation_weights_changed();
}

// Weights A against weights B from the same openings, each on both colours: A's score.
int versus(const char* file_a, const char* file_b, int openings, long work)
{
    std::vector<int> weights[2];
    if (!read_weights(file_a, &weights[0]) || !read_weights(file_b, &weights[1]))
        return 1;
    Search_settings settings = level_settings(3);
    settings.work = work;
    std::mt19937 random(7);
    int won = 0, drawn = 0, lost = 0;
    for (int opening = 0; opening < openings; opening++) {
        // An opening of 4 to 8 random plies with the material even.
        Engine_position start;
        for (;;) {
            start = new_game_position();
            int plies = 4 + int(random() % 5);
            bool even = true;
            for (int ply = 0; ply < plies; ply++) {
                Engine_move moves[ENGINE_MOST_MOVES];
                int count = moves_in_reading_order(start, moves, ENGINE_ALL_MOVES);
                make_move(&start, moves[random() % unsigned(count)]);
            }
            even = start.men_count[0] + start.kings_count[0] ==
                   start.men_count[1] + start.kings_count[1];
            if (even)
                break;
        }
        for (int a_side = 1; a_side <= 2; a_side++) {
            Engine_position position = start;
            int quiet_plies = 0, winner = 0;
            for (int ply = 0;; ply++) {
                Engine_move moves[ENGINE_MOST_MOVES];
                if (generate_moves(&position, moves, ENGINE_ALL_MOVES) == 0) {
                    winner = 3 - side_to_move(position);
                    break;
                }
                if (ply >= 150 || quiet_plies >= 40)
                    break;
                use_weights(weights[side_to_move(position) == a_side ? 0 : 1]);
                Search_result result;
                search(&result, &position, settings);
                quiet_plies = result.move.taken ? 0 : quiet_plies + 1;
                make_move(&position, result.move);
            }
            if (!winner)
                drawn++;
            else if (winner == a_side)
                won++;
            else
                lost++;
        }
        fprintf(stderr, "\r%d openings: %d won, %d drawn, %d lost", opening + 1, won, drawn, lost);
    }
    int games = won + drawn + lost;
    printf("\nA against B: %d games, %d won, %d drawn, %d lost, %.1f %%\n", games, won, drawn, lost,
           games ? 100.0 * (won + 0.5 * drawn) / games : 0.0);
    return 0;
}

// MATERIAL's mean worth of each table, FITTED's differences from its own mean times the share.
int blend(const char* material_file, const char* fitted_file, int share)
{
    std::vector<int> material, fitted;
    if (!read_weights(material_file, &material) || !read_weights(fitted_file, &fitted))
        return 1;
    std::vector<int> blended(EVALUATION_WEIGHTS);
    for (int table : {WEIGHT_MAN_EARLY, WEIGHT_MAN_LATE, WEIGHT_KING_EARLY, WEIGHT_KING_LATE}) {
        int squares = table == WEIGHT_MAN_EARLY || table == WEIGHT_MAN_LATE ? 28 : 32;
        double material_mean = 0, fitted_mean = 0;
        for (int bit = 0; bit < squares; bit++) {
            material_mean += material[table + bit];
            fitted_mean += fitted[table + bit];
        }
        material_mean /= squares, fitted_mean /= squares;
        for (int bit = 0; bit < 32; bit++)
            blended[table + bit] = int(std::lround(
                material_mean + share * (fitted[table + bit] - fitted_mean) / 100.0));
    }
    for (int i = WEIGHT_HOME_ROW_EARLY; i < EVALUATION_WEIGHTS; i++)
        blended[i] = i == WEIGHT_RUNAWAY_KINGS ? fitted[i]
                                               : int(std::lround(share * fitted[i] / 100.0));
    for (int i = 0; i < EVALUATION_WEIGHTS; i++)
        printf("%d,%s", blended[i], (i + 1) % 16 == 0 ? "\n" : " ");
    printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Weights to start from, in place of the built-in ones.
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--weights")) {
            std::vector<int> weights;
            if (!read_weights(argv[i + 1], &weights))
                return 1;
            use_weights(weights);
            for (int j = i; j + 2 <= argc; j++)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    if (argc == 5 && !strcmp(argv[1], "--blend"))
        return blend(argv[2], argv[3], atoi(argv[4]));
    if (argc >= 5 && !strcmp(argv[1], "--versus"))
        return versus(argv[2], argv[3], atoi(argv[4]),
                      argc >= 7 && !strcmp(argv[5], "--work") ? atol(argv[6]) : 300000);
    if (argc >= 4 && !strcmp(argv[1], "--play")) {
        unsigned seed = 1;
        long work = 150000;
        int plies = 150, quiet_plies = 40;
        std::vector<int> depths;
        for (int i = 4; i + 1 < argc; i += 2) {
            if (!strcmp(argv[i], "--against"))
                for (const char* d = argv[i + 1]; *d; d += strcspn(d, ","), d += *d == ',')
                    depths.push_back(atoi(d));
            else if (!strcmp(argv[i], "--seed"))
                seed = unsigned(atoi(argv[i + 1]));
            else if (!strcmp(argv[i], "--work"))
                work = atol(argv[i + 1]);
            else if (!strcmp(argv[i], "--plies"))
                plies = atoi(argv[i + 1]);
            else if (!strcmp(argv[i], "--quiet"))
                quiet_plies = atoi(argv[i + 1]);
        }
        return play(atoi(argv[2]), argv[3], seed, work, plies, quiet_plies, depths);
    }
    if (argc >= 3 && !strcmp(argv[1], "--fit")) {
        int passes = 12, bound = 0;
        for (int i = 3; i + 1 < argc; i += 2) {
            if (!strcmp(argv[i], "--passes"))
                passes = atoi(argv[i + 1]);
            else if (!strcmp(argv[i], "--bound"))
                bound = atoi(argv[i + 1]);
        }
        return fit(argv[2], passes, bound);
    }
    fprintf(stderr, "usage: korvan_tune --play GAMES FILE [--seed S] [--work W] [--plies P] "
                    "[--quiet Q] [--against D,D...] | --fit FILE "
                    "[--passes N] [--bound B] | --versus A B OPENINGS [--work W] | --blend "
                    "MATERIAL FITTED SHARE\n");
    return 2;
}
