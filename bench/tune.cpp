// tune.cpp: how the evaluation's weights were found: the computer plays itself from varied
// openings, and the weights are fitted so that the evaluation of the quiet positions of those
// games foretells their results (a logistic fit, one weight at a time, in whole points).
//
//   korvan_tune --play GAMES FILE [--seed S] [--work W]   plays the games, keeps their positions
//   korvan_tune --fit FILE [--passes N]                    fits the weights, prints them as C
//
// A position is kept when neither side can take anything, with the game's result for white
// (1 won, 1/2 drawn, 0 lost). Games end as the match program's: no unit or no move loses; 150
// plies, or 40 without a capture, draw. Built with the engine's sources and KORVAN_TUNING, so
// that the weights can change while it runs; the game itself has them as constants.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
#include "evaluate.h"
#include "units.h"
#include "search.h"

namespace {

Engine_position new_game_position()
{
    int board[9][9] = {};
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if ((x + y) % 2 == 1)
                board[x][y] = y <= 3 ? WHITE_MAN : y >= 6 ? BLACK_MAN : EMPTY;
    Engine_position position;
    set_position(&position, board, 1);
    return position;
}

bool quiet(const Engine_position& position)
{
    Engine_move moves[ENGINE_MOST_MOVES];
    if (generate_moves(&position, moves, 1))
        return false;
    Engine_position other = position;
    other.side = 3 - other.side;
    return generate_moves(&other, moves, 1) == 0;
}

std::string rows_of(const Engine_position& position)
{
    std::string rows;
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++)
            rows += char('0' + position.square[engine_square(x, y)]);
    return rows;
}

int play(int games, const char* file, unsigned seed, long work)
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
    for (int game = 0; game < games; game++) {
        Engine_position position = new_game_position();
        int opening = 4 + int(random() % 7);
        std::vector<std::string> positions;
        int quiet_plies = 0, winner = 0;
        for (int ply = 0;; ply++) {
            Engine_move moves[ENGINE_MOST_MOVES];
            int count = generate_moves(&position, moves, 0);
            if (count == 0) {
                winner = 3 - position.side;
                break;
            }
            if (ply >= 150 || quiet_plies >= 40)
                break;
            Engine_move move;
            if (ply < opening) {
                move = moves[random() % unsigned(count)];
            } else {
                if (ply >= opening + 2 && quiet(position))
                    positions.push_back(rows_of(position) + " " + char('0' + position.side));
                Search_result result;
                search(&result, &position, settings);
                move = result.move;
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
    Engine_board board;
    float result;
};

std::vector<Sample> samples;

// White's score of each sample.
double error_of(double scale)
{
    double sum = 0;
    for (const Sample& sample : samples) {
        int score = evaluate(&sample.board);
        if (sample.board.side)
            score = -score;
        double expected = 1 / (1 + std::exp(-scale * score));
        sum += (sample.result - expected) * (sample.result - expected);
    }
    return sum / double(samples.size());
}

int fit(const char* file, int passes)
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
        int board[9][9] = {};
        for (int y = 1; y <= 8; y++)
            for (int x = 1; x <= 8; x++)
                board[x][y] = rows[(y - 1) * 8 + x - 1] - '0';
        Engine_position position;
        set_position(&position, board, side);
        Sample sample;
        set_board(&sample.board, &position);
        sample.result = result;
        samples.push_back(sample);
    }
    fclose(in);
    fprintf(stderr, "%zu positions\n", samples.size());
    evaluation_weights_changed();
    // The scale that best turns the present weights into results.
    double scale = 0.001, best_error = error_of(scale);
    for (double step = 0.001; step > 0.00001; step /= 2)
        for (bool better = true; better;) {
            better = false;
            for (double next : {scale + step, scale - step})
                if (next > 0) {
                    double error = error_of(next);
                    if (error < best_error)
                        best_error = error, scale = next, better = true;
                }
        }
    fprintf(stderr, "scale %.6f, error %.6f\n", scale, best_error);
    // One weight at a time: a step up or down while it helps. Men and kings keep their worth
    // apart from the square: the first man's weight is left alone as the unit of the scale.
    for (int pass = 0; pass < passes; pass++) {
        int changed = 0;
        int step = pass < passes / 2 ? 4 : 1;
        for (int i = 0; i < EVALUATION_WEIGHTS; i++) {
            if (i == WEIGHT_MAN_EARLY || i == WEIGHT_RUNAWAY_KINGS)
                continue;
            for (int direction : {1, -1}) {
                bool improved = false;
                for (;;) {
                    evaluation_weights[i] += direction * step;
                    evaluation_weights_changed();
                    double error = error_of(scale);
                    if (error < best_error) {
                        best_error = error, improved = true, changed++;
                    } else {
                        evaluation_weights[i] -= direction * step;
                        evaluation_weights_changed();
                        break;
                    }
                }
                if (improved)
                    break;
            }
        }
        fprintf(stderr, "pass %d: %d steps, error %.6f\n", pass + 1, changed, best_error);
        if (!changed && step == 1)
            break;
    }
    for (int i = 0; i < EVALUATION_WEIGHTS; i++)
        printf("%d,%s", evaluation_weights[i], (i + 1) % 16 == 0 ? "\n" : " ");
    printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && !strcmp(argv[1], "--play")) {
        unsigned seed = 1;
        long work = 150000;
        for (int i = 4; i + 1 < argc; i += 2) {
            if (!strcmp(argv[i], "--seed"))
                seed = unsigned(atoi(argv[i + 1]));
            else if (!strcmp(argv[i], "--work"))
                work = atol(argv[i + 1]);
        }
        return play(atoi(argv[2]), argv[3], seed, work);
    }
    if (argc >= 3 && !strcmp(argv[1], "--fit"))
        return fit(argv[2], argc >= 5 && !strcmp(argv[3], "--passes") ? atoi(argv[4]) : 12);
    fprintf(stderr, "usage: korvan_tune --play GAMES FILE [--seed S] [--work W] | --fit FILE "
                    "[--passes N]\n");
    return 2;
}
