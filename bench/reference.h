// reference.h: the project's reference player, for the match program and the tuning: a plain
// alpha-beta search written from the rules alone, apart from the computer's own search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine.h"
#include "positions.h"
#include "units.h"

// Written from the rules alone, apart from the computer's own search: it shares only the move
// generator, which the tests hold to the real move command. Alpha-beta to a fixed depth by
// iterative deepening, a transposition table for the move order and cut-offs, a captures-only
// search at the leaves; its evaluation is material (a king two and a half men), the men's
// advance and the men still on their home row.
class Reference {
public:
    enum { WIN = 100000, MAN = 100, KING = 250 };

    explicit Reference(bool material_only) : material_only_(material_only), table_(1 << 18)
    {
        std::mt19937_64 random(20240611);
        for (auto& codes : keys_)
            for (auto& key : codes)
                key = random();
        side_key_ = random();
    }

    long nodes = 0;

    // The best move to the depth, and its score for the side to move.
    Engine_move choose(const Engine_position& position, int depth, int* score = nullptr)
    {
        stamp_++;
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = moves_in_reading_order(position, moves, ENGINE_ALL_MOVES);
        Engine_move best = moves[0];
        int best_score = 0;
        for (int d = 1; d <= depth; d++)
            best_score = search(position, d, -WIN - 1, WIN + 1, 0, &best);
        if (score)
            *score = best_score;
        (void)count;
        return best;
    }

    // The side to move's score after the move, searched depth - 1 plies beyond it.
    int score_of(const Engine_position& position, Engine_move move, int depth)
    {
        stamp_++;
        Engine_position next = position;
        make_move(&next, move);
        int score = 0;
        for (int d = 1; d < depth; d++)
            score = -search(next, d, -WIN - 1, WIN + 1, 1, nullptr);
        return score;
    }

private:
    struct Entry {
        uint64_t key;
        uint32_t stamp;
        int score;
        signed char depth;
        unsigned char bound; // 0 exact, 1 at least, 2 at most
        unsigned char from, to;
    };

    bool material_only_;
    std::vector<Entry> table_;
    uint32_t stamp_ = 0;
    uint64_t keys_[5][ENGINE_SQUARES];
    uint64_t side_key_;

    uint64_t key_of(const Engine_position& position) const
    {
        uint64_t key = side_to_move(position) == 2 ? side_key_ : 0;
        for (int square = 0; square < ENGINE_SQUARES; square++)
            key ^= keys_[unit_on(&position, square)][square];
        return key;
    }

    int evaluate(const Engine_position& position) const
    {
        int score[3] = {0, 0, 0}, units[3] = {0, 0, 0};
        for (int square = 0; square < ENGINE_SQUARES; square++) {
            int code = unit_on(&position, square);
            if (code == EMPTY)
                continue;
            int side = code <= WHITE_KING ? 1 : 2;
            units[side]++;
            if (code == WHITE_KING || code == BLACK_KING) {
                score[side] += KING;
                continue;
            }
            score[side] += MAN;
            if (!material_only_) {
                int y = engine_y(square);
                int rows = side == 1 ? y - 1 : 8 - y;
                score[side] += 3 * rows + (rows == 0 ? 6 : 0);
            }
        }
        int own = side_to_move(position), other = 3 - own;
        if (units[own] == 0)
            return -WIN;
        return score[own] - score[other];
    }

    // What a move takes, in the evaluation's material.
    static int taken_value(const Engine_position& position, Engine_move move)
    {
        if (!move.taken)
            return 0;
        Engine_position after = position;
        make_move(&after, move);
        int value = 0;
        for (int square = 0; square < ENGINE_SQUARES; square++) {
            int before = unit_on(&position, square);
            if (before != EMPTY && square != int(move.from) && unit_on(&after, square) == EMPTY)
                value += before == WHITE_KING || before == BLACK_KING ? KING : MAN;
        }
        return value;
    }

    // The moves in the order to try them: the table's move, then captures by what they take,
    // then the rest as generated.
    static int ordered(const Engine_position& position, Engine_move* moves, int count,
                       const Entry* entry)
    {
        int keys[ENGINE_MOST_MOVES];
        for (int i = 0; i < count; i++) {
            keys[i] = taken_value(position, moves[i]) * 2;
            if (entry && moves[i].from == entry->from && moves[i].to == entry->to)
                keys[i] = 1 << 30;
        }
        // A stable insertion sort, best first.
        for (int i = 1; i < count; i++) {
            Engine_move move = moves[i];
            int key = keys[i], j = i;
            for (; j > 0 && keys[j - 1] < key; j--)
                moves[j] = moves[j - 1], keys[j] = keys[j - 1];
            moves[j] = move, keys[j] = key;
        }
        return count;
    }

    int quiesce(const Engine_position& position, int alpha, int beta, int ply)
    {
        nodes++;
        int standing = evaluate(position);
        if (standing == -WIN)
            return -WIN + ply;
        if (standing >= beta)
            return standing;
        alpha = std::max(alpha, standing);
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = ordered(position, moves,
                            moves_in_reading_order(position, moves, ENGINE_CAPTURES), nullptr);
        int best = standing;
        for (int i = 0; i < count; i++) {
            Engine_position next = position;
            make_move(&next, moves[i]);
            int score = -quiesce(next, -beta, -alpha, ply + 1);
            if (score > best) {
                best = score;
                alpha = std::max(alpha, score);
                if (score >= beta)
                    break;
            }
        }
        return best;
    }

    int search(const Engine_position& position, int depth, int alpha, int beta, int ply,
               Engine_move* best_move)
    {
        if (depth <= 0)
            return quiesce(position, alpha, beta, ply);
        nodes++;
        uint64_t key = key_of(position);
        Entry* entry = &table_[key & (table_.size() - 1)];
        bool hit = entry->stamp == stamp_ && entry->key == key;
        if (hit && ply > 0 && entry->depth >= depth) {
            int score = entry->score;
            if (score > WIN - 1000)
                score -= ply;
            else if (score < -WIN + 1000)
                score += ply;
            if (entry->bound == 0 || (entry->bound == 1 && score >= beta) ||
                (entry->bound == 2 && score <= alpha))
                return score;
        }
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = moves_in_reading_order(position, moves, ENGINE_ALL_MOVES);
        if (count == 0)
            return -WIN + ply;
        ordered(position, moves, count, hit ? entry : nullptr);
        int original_alpha = alpha, best = -WIN - 1;
        Engine_move chosen = moves[0];
        for (int i = 0; i < count; i++) {
            Engine_position next = position;
            make_move(&next, moves[i]);
            int score = -search(next, depth - 1, -beta, -alpha, ply + 1, nullptr);
            if (score > best) {
                best = score, chosen = moves[i];
                alpha = std::max(alpha, score);
                if (score >= beta)
                    break;
            }
        }
        if (best_move)
            *best_move = chosen;
        int stored = best;
        if (stored > WIN - 1000)
            stored += ply;
        else if (stored < -WIN + 1000)
            stored -= ply;
        *entry = {key, stamp_, stored, (signed char)depth,
                  (unsigned char)(best >= beta ? 1 : best <= original_alpha ? 2 : 0),
                  (unsigned char)chosen.from, (unsigned char)chosen.to};
        return best;
    }
};
