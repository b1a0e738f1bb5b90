// search.cpp: iterative deepening alpha-beta with a capture search at the leaves, killer moves
// and a history table for the move order. Fixed tables only; nothing allocated.
#include "search.h"

#include <string.h>

#include "evaluate.h"

enum { MOST_PLIES = 64, MOST_CAPTURE_PLIES = 8 };

static long nodes, node_limit;
static int stopped;
static Engine_move move_lists[MOST_PLIES + MOST_CAPTURE_PLIES + 1][ENGINE_MOST_MOVES];
static int move_order[MOST_PLIES + MOST_CAPTURE_PLIES + 1][ENGINE_MOST_MOVES];
static Engine_move killers[MOST_PLIES][2];
static int history[ENGINE_SQUARES][ENGINE_SQUARES];

Search_settings level_settings(int level)
{
    Search_settings settings;
    switch (level) {
    case 1: settings.depth = 2, settings.nodes = 1000; break;
    case 2: settings.depth = 6, settings.nodes = 16000; break;
    default: settings.depth = 12, settings.nodes = 60000; break;
    }
    return settings;
}

static int same_move(Engine_move a, Engine_move b)
{
    return a.from == b.from && a.to == b.to;
}

// Scores for the move order: captures by what they take, crowning, killers, then history.
static void order_moves(const Engine_position* position, const Engine_move* moves, int count,
                        int* order, int ply)
{
    for (int i = 0; i < count; i++) {
        Engine_move move = moves[i];
        int score = history[move.from][move.to];
        if (move.taken)
            score += 1000000 + move.taken * 100000;
        else if (crowns(position, move))
            score += 900000;
        else if (ply < MOST_PLIES && (same_move(move, killers[ply][0]) ||
                                      same_move(move, killers[ply][1])))
            score += 800000;
        order[i] = score;
    }
}

// Brings the best-ordered of the moves from index on to index.
static void pick_next(Engine_move* moves, int* order, int count, int index)
{
    int best = index;
    for (int i = index + 1; i < count; i++)
        if (order[i] > order[best])
            best = i;
    if (best != index) {
        Engine_move move = moves[best];
        moves[best] = moves[index];
        moves[index] = move;
        int score = order[best];
        order[best] = order[index];
        order[index] = score;
    }
}

static int counted_node()
{
    if (++nodes > node_limit)
        stopped = 1;
    return !stopped;
}

// Only captures, until none is left or the side to move would rather stand.
static int capture_search(const Engine_position* position, int alpha, int beta, int ply,
                          int capture_ply)
{
    if (!counted_node())
        return 0;
    int standing = evaluate(position);
    if (standing == -ENGINE_WIN)
        return -ENGINE_WIN + ply;
    if (standing >= beta || capture_ply >= MOST_CAPTURE_PLIES)
        return standing;
    if (standing > alpha)
        alpha = standing;
    Engine_move* moves = move_lists[ply];
    int* order = move_order[ply];
    int count = generate_moves(position, moves, 1);
    order_moves(position, moves, count, order, MOST_PLIES);
    int best = standing;
    for (int i = 0; i < count; i++) {
        pick_next(moves, order, count, i);
        Engine_position next = *position;
        make_move(&next, moves[i]);
        int score = -capture_search(&next, -beta, -alpha, ply + 1, capture_ply + 1);
        if (stopped)
            return 0;
        if (score > best) {
            best = score;
            if (score > alpha)
                alpha = score;
            if (score >= beta)
                break;
        }
    }
    return best;
}

static int alpha_beta(const Engine_position* position, int depth, int alpha, int beta, int ply)
{
    if (depth <= 0 || ply >= MOST_PLIES)
        return capture_search(position, alpha, beta, ply, 0);
    if (!counted_node())
        return 0;
    Engine_move* moves = move_lists[ply];
    int* order = move_order[ply];
    int count = generate_moves(position, moves, 0);
    // A side with no unit, or none that can move, has lost.
    if (count == 0)
        return -ENGINE_WIN + ply;
    order_moves(position, moves, count, order, ply);
    int best = -ENGINE_WIN;
    for (int i = 0; i < count; i++) {
        pick_next(moves, order, count, i);
        Engine_move move = moves[i];
        Engine_position next = *position;
        make_move(&next, move);
        int score = -alpha_beta(&next, depth - 1, -beta, -alpha, ply + 1);
        if (stopped)
            return 0;
        if (score > best) {
            best = score;
            if (score > alpha)
                alpha = score;
            if (score >= beta) {
                if (!move.taken && !same_move(move, killers[ply][0])) {
                    killers[ply][1] = killers[ply][0];
                    killers[ply][0] = move;
                }
                history[move.from][move.to] += depth * depth;
                break;
            }
        }
    }
    return best;
}

void search(Search_result* result, const Engine_position* position, Search_settings settings)
{
    static Engine_move root_moves[ENGINE_MOST_MOVES];
    static int root_order[ENGINE_MOST_MOVES];
    memset(result, 0, sizeof *result);
    memset(killers, 0, sizeof killers);
    memset(history, 0, sizeof history);
    nodes = 0;
    node_limit = settings.nodes;
    stopped = 0;

    int count = generate_moves(position, root_moves, 0);
    if (count == 0)
        return;
    result->found = 1;
    result->move = root_moves[0];
    // The only move needs no thought.
    if (count == 1)
        return;
    order_moves(position, root_moves, count, root_order, 0);
    for (int i = 0; i < count; i++)
        pick_next(root_moves, root_order, count, i);

    int depth_limit = settings.depth < MOST_PLIES ? settings.depth : MOST_PLIES - 1;
    for (int depth = 1; depth <= depth_limit; depth++) {
        int alpha = -ENGINE_WIN - 1, beta = ENGINE_WIN + 1;
        int best_index = -1, best_score = -ENGINE_WIN - 1;
        for (int i = 0; i < count; i++) {
            Engine_position next = *position;
            make_move(&next, root_moves[i]);
            int score = -alpha_beta(&next, depth - 1, -beta, -alpha, 1);
            if (stopped)
                break;
            if (score > best_score) {
                best_score = score;
                best_index = i;
                if (score > alpha)
                    alpha = score;
            }
        }
        // An unfinished depth still counts for the moves it did weigh: its first move is the
        // best of the depth before, so whatever beat it is better.
        if (best_index >= 0) {
            result->move = root_moves[best_index];
            result->score = best_score;
            result->depth = depth;
            // The best move goes first for the next depth; the others keep their order.
            Engine_move best = root_moves[best_index];
            for (int i = best_index; i > 0; i--)
                root_moves[i] = root_moves[i - 1];
            root_moves[0] = best;
        }
        if (stopped)
            break;
        // A won or lost game needs no deeper look.
        if (best_score > ENGINE_WIN - MOST_PLIES || best_score < -ENGINE_WIN + MOST_PLIES)
            break;
    }
    result->nodes = nodes;
}
