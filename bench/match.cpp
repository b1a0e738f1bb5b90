// match.cpp: how strong the computer plays: whole games against a random mover, a greedy mover
// and its own level 1, from varied openings, on both colours. Prints one table.
//
//   korvan_match [--quick] [--games N] [--seed S]   (--quick: one opening a pairing)
//
// Each pairing plays N openings (the first plies random), each opening twice with the colours
// swapped. A side with no unit or no move loses; a game is drawn after 150 plies, or after 40
// plies without a capture. A win scores 1, a draw 1/2.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
#include "game.h"
#include "search.h"

namespace {

enum Kind { random_mover, greedy_mover, computer };

struct Player {
    Kind kind;
    int level;
    std::string name() const
    {
        if (kind == random_mover)
            return "random mover";
        if (kind == greedy_mover)
            return "greedy mover";
        return "level " + std::to_string(level);
    }
};

// What a move takes, a king counting as three men.
int taken_value(const Engine_position& position, Engine_move move)
{
    if (!move.taken)
        return 0;
    Engine_position after = position;
    make_move(&after, move);
    int value = 0;
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 8; x++) {
            int square = engine_square(x, y);
            int before = position.square[square];
            if (before != EMPTY && after.square[square] == EMPTY && square != move.from)
                value += before == WHITE_KING || before == BLACK_KING ? 3 : 1;
        }
    return value;
}

Engine_move choose(const Player& player, const Engine_position& position, const Engine_move* moves,
                   int count, std::mt19937& random, long* nodes)
{
    auto any = [&] { return moves[std::uniform_int_distribution<int>(0, count - 1)(random)]; };
    if (player.kind == random_mover)
        return any();
    if (player.kind == greedy_mover) {
        int best = 0;
        std::vector<Engine_move> best_moves;
        for (int i = 0; i < count; i++) {
            int value = taken_value(position, moves[i]);
            if (value > best)
                best = value, best_moves.clear();
            if (value == best && value > 0)
                best_moves.push_back(moves[i]);
        }
        if (best_moves.empty())
            return any();
        return best_moves[std::uniform_int_distribution<int>(0, int(best_moves.size()) - 1)(random)];
    }
    Search_result result;
    search(&result, &position, level_settings(player.level));
    if (nodes)
        *nodes += result.nodes;
    return result.move;
}

struct Game_end {
    int winner; // 0 drawn
    int plies;
};

// One game from the new-game board: the first opening_plies random, then the two players.
// The nodes and moves of the measured side's searches are counted.
Game_end play(const Player& white, const Player& black, int measured_side, unsigned opening_seed,
              int opening_plies, std::mt19937& random, long* nodes, long* computer_moves)
{
    int board[9][9] = {};
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if ((x + y) % 2 == 1)
                board[x][y] = y <= 3 ? WHITE_MAN : y >= 6 ? BLACK_MAN : EMPTY;
    Engine_position position;
    set_position(&position, board, 1);
    std::mt19937 opening(opening_seed);
    int quiet = 0;
    for (int ply = 0;; ply++) {
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = generate_moves(&position, moves, 0);
        if (count == 0)
            return {3 - position.side, ply};
        if (ply >= 150 || quiet >= 40)
            return {0, ply};
        const Player& mover = position.side == 1 ? white : black;
        Engine_move move;
        if (ply < opening_plies) {
            move = moves[std::uniform_int_distribution<int>(0, count - 1)(opening)];
        } else {
            bool measured = position.side == measured_side && mover.kind == computer;
            move = choose(mover, position, moves, count, random, measured ? nodes : nullptr);
            if (measured)
                (*computer_moves)++;
        }
        quiet = move.taken ? 0 : quiet + 1;
        make_move(&position, move);
    }
}

struct Pairing {
    Player player, opponent;
    int target_percent;
};

} // namespace

int main(int argc, char** argv)
{
    int games = 100;
    unsigned seed = 1;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--quick"))
            games = 1;
        else if (!strcmp(argv[i], "--games") && i + 1 < argc)
            games = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = unsigned(atoi(argv[++i]));
        else {
            fprintf(stderr, "usage: korvan_match [--quick] [--games N] [--seed S]\n");
            return 2;
        }
    }
    const Pairing pairings[] = {
        {{computer, 1}, {random_mover, 0}, 90}, {{computer, 2}, {random_mover, 0}, 0},
        {{computer, 3}, {random_mover, 0}, 0},  {{computer, 1}, {greedy_mover, 0}, 0},
        {{computer, 2}, {greedy_mover, 0}, 95}, {{computer, 3}, {greedy_mover, 0}, 95},
        {{computer, 2}, {computer, 1}, 0},      {{computer, 3}, {computer, 1}, 75},
        {{computer, 3}, {computer, 2}, 0},
    };
    printf("| player | opponent | games | won | drawn | lost | score | target | verdict | "
           "plies a game | player's nodes a move |\n");
    printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (const Pairing& pairing : pairings) {
        std::mt19937 random(seed);
        int won = 0, drawn = 0, lost = 0;
        long plies = 0, nodes = 0, computer_moves = 0;
        for (int game = 0; game < games; game++) {
            unsigned opening_seed = seed * 7919u + unsigned(game);
            int opening_plies = 2 + game % 5; // 2 to 6 random plies
            for (int player_side = 1; player_side <= 2; player_side++) {
                const Player& white = player_side == 1 ? pairing.player : pairing.opponent;
                const Player& black = player_side == 1 ? pairing.opponent : pairing.player;
                Game_end end = play(white, black, player_side, opening_seed, opening_plies,
                                    random, &nodes, &computer_moves);
                plies += end.plies;
                if (end.winner == 0)
                    drawn++;
                else if (end.winner == player_side)
                    won++;
                else
                    lost++;
            }
        }
        int total = won + drawn + lost;
        double score = total ? 100.0 * (won + 0.5 * drawn) / total : 0;
        std::string target = pairing.target_percent
                                 ? "≥ " + std::to_string(pairing.target_percent) + " %"
                                 : "—";
        const char* verdict = !pairing.target_percent              ? "—"
                              : score >= pairing.target_percent ? "met"
                                                                : "MISSED";
        printf("| %s | %s | %d | %d | %d | %d | %.1f %% | %s | %s | %.0f | %ld |\n",
               pairing.player.name().c_str(), pairing.opponent.name().c_str(), total, won, drawn,
               lost, score, target.c_str(), verdict, total ? double(plies) / total : 0.0,
               computer_moves ? nodes / computer_moves : 0);
        fflush(stdout);
    }
    return 0;
}
