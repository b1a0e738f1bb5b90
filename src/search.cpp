// search.cpp: principal variation search by iterative deepening with aspiration windows, a
// transposition table for the move order and cut-offs, late quiet moves searched shallower
// first, killer moves and a history table, and captures and crownings searched out at the
// leaves. Fixed tables only; nothing allocated; nothing kept from one search to the next.
#include "search.h"

#include <string.h>

#include "evaluate.h"
#include "tt.h"

// The desktop's builds read the endings' tables; the console's have none, and its search is
// the same instruction for instruction without them.
#ifndef KORVAN_ENDINGS
#define KORVAN_ENDINGS 0
#endif
#if KORVAN_ENDINGS
#include "endings.h"
#endif
// The desktop's builds vary the weaker levels' moves by a seed; the console's play as ever.
#ifndef KORVAN_VARIETY
#define KORVAN_VARIETY 0
#endif

enum { MOST_PLIES = 64, MOST_QUIESCE_PLIES = 6, INFINITE_SCORE = ENGINE_WIN + 1 };

// The work a position costs besides its moves: its evaluation, the table, making the move to it;
// and the more that the evaluation spends on the room of each side's kings.
enum { NODE_WORK = 16, KING_ROOM_WORK = 4 };

// Only the first moves of a list are picked best first; the rest, which the search mostly
// refutes at once or searches shallower, come in the list's order, so that a list of a hundred
// kings' moves costs no more than its length to order.
enum { PICKED_BEST_FIRST = 12 };

// The move order: the table's move, captures by what they take, crownings, killers, history.
enum {
    TABLE_MOVE_KEY = 1 << 30,
    CAPTURE_KEY = 1 << 28,
    CROWNING_KEY = 1 << 27,
    KILLER_KEY = 1 << 26,
    HISTORY_MOST = 1 << 22
};

enum { ASPIRATION_WINDOW = 25 };

// A position the endings' tables hold is worth this much less the plies to its end, counted
// from the search's root: below the search's own wins and losses, far above any evaluation.
enum { ENDING_WIN = ENGINE_WIN - 200, ENDING_PROBE_WORK = 16 };

// Scores this near a win or a loss are kept in the table as the plies from the position.
enum { WIN_BAND = ENGINE_WIN - ENDING_WIN + 512 };

// What a quiet position may gain beyond the units a capture takes (50 points a gain's unit).
enum { DELTA_MARGIN = 150 };

static long nodes, node_limit, work, work_limit;
static int stopped;
#if KORVAN_ENDINGS
// The most units of a position the search reads from the endings' tables; 0 for none.
static int ending_units;
#endif
static Engine_move move_lists[MOST_PLIES + MOST_QUIESCE_PLIES + 1][ENGINE_MOST_MOVES];
static int move_keys[MOST_PLIES + MOST_QUIESCE_PLIES + 1][ENGINE_MOST_MOVES];
static Engine_move killers[MOST_PLIES][2];
static int history[2][ENGINE_SQUARES][ENGINE_SQUARES];

// Level 1 looks two plies ahead and at the captures that follow, within 1,000 positions: quick,
// and beatable. Levels 2 and 3 search as deep as their work allows: 400,000 and 4,000,000 units,
// which stay well under 40 and 150 million instructions of the console's ARM920T on the costliest
// boards found (bench/engine_cost.cpp counts them). Level 2 could spend more within its budget,
// but then it draws most games against level 3: at this work level 3 beats it clearly, and it
// answers in a fraction of a second on the console. Their positions are bounded by their work.
// Levels 4 and 5 are the desktop's: 60,000,000 and 240,000,000 units, some half a second and
// two seconds a move on a desktop of today, and never offered on the console.
Search_settings level_settings(int level)
{
    Search_settings settings;
    settings.endings = level >= 4;
    switch (level) {
    case 1:
        settings.depth = 2, settings.nodes = 1000, settings.work = 250000, settings.table_bits = 10;
        break;
    case 2:
        settings.depth = MOST_PLIES, settings.nodes = 400000, settings.work = 400000,
        settings.table_bits = 15;
        break;
    case 4:
        settings.depth = MOST_PLIES, settings.nodes = 60000000, settings.work = 60000000,
        settings.table_bits = TT_MOST_BITS;
        break;
    case 5:
        settings.depth = MOST_PLIES, settings.nodes = 240000000, settings.work = 240000000,
        settings.table_bits = TT_MOST_BITS;
        break;
    default:
        settings.depth = MOST_PLIES, settings.nodes = 4000000, settings.work = 4000000,
        settings.table_bits = TT_MOST_BITS;
        break;
    }
    return settings;
}

static int counted_node()
{
    nodes++;
    work += NODE_WORK;
    if (nodes > node_limit || work > work_limit)
        stopped = 1;
    return !stopped;
}

static int same_move(Engine_move a, Engine_move b)
{
    return a.from == b.from && a.to == b.to;
}

static void order_moves(const Engine_position* position, const Engine_move* moves, int count,
                        int* keys, int ply, int table_from, int table_to)
{
    const int (*side_history)[ENGINE_SQUARES] = history[position->colour];
    for (int i = 0; i < count; i++) {
        Engine_move move = moves[i];
        int key;
        if (move.from == table_from && move.to == table_to)
            key = TABLE_MOVE_KEY;
        else if (move.taken)
            key = CAPTURE_KEY + move.gain * 4096 + move.crowned * 1024;
        else if (move.crowned)
            key = CROWNING_KEY;
        else if (ply < MOST_PLIES && same_move(move, killers[ply][0]))
            key = KILLER_KEY + 1;
        else if (ply < MOST_PLIES && same_move(move, killers[ply][1]))
            key = KILLER_KEY;
        else
            key = side_history[move.from][move.to];
        keys[i] = key;
    }
}

// Brings the best-ordered of the moves from index on to index; past the first few, the next.
static void pick_next(Engine_move* moves, int* keys, int count, int index)
{
    if (index >= PICKED_BEST_FIRST)
        return;
    work += count - index;
    int best = index;
    for (int i = index + 1; i < count; i++)
        if (keys[i] > keys[best])
            best = i;
    if (best != index) {
        Engine_move move = moves[best];
        moves[best] = moves[index];
        moves[index] = move;
        int key = keys[best];
        keys[best] = keys[index];
        keys[index] = key;
    }
}

static void reward(const Engine_position* position, Engine_move move, int depth, int ply)
{
    if (ply < MOST_PLIES && !same_move(move, killers[ply][0])) {
        killers[ply][1] = killers[ply][0];
        killers[ply][0] = move;
    }
    int* entry = &history[position->colour][move.from][move.to];
    *entry += depth * depth;
    if (*entry > HISTORY_MOST) {
        work += 2 * ENGINE_SQUARES * ENGINE_SQUARES;
        for (int side = 0; side < 2; side++)
            for (int from = 0; from < ENGINE_SQUARES; from++)
                for (int to = 0; to < ENGINE_SQUARES; to++)
                    history[side][from][to] /= 2;
    }
}

// A won or lost score is kept in the table as the plies from the position it was stored for.
static int to_table(int score, int ply)
{
    return score > ENGINE_WIN - WIN_BAND ? score + ply
           : score < -ENGINE_WIN + WIN_BAND ? score - ply
                                            : score;
}

static int from_table(int score, int ply)
{
    return score > ENGINE_WIN - WIN_BAND ? score - ply
           : score < -ENGINE_WIN + WIN_BAND ? score + ply
                                            : score;
}

#if KORVAN_ENDINGS
// The score of an ending the tables hold, with its value.
static int ending_score(int value, int ply)
{
    if (endings_won(value))
        return ENDING_WIN - ply - endings_plies(value);
    if (endings_lost(value))
        return -ENDING_WIN + ply + endings_plies(value);
    return 0;
}

// 1 with the position's score in *score when the tables hold it.
static int ending_found(const Engine_position* position, int ply, int* score)
{
    if (position->men_count[0] + position->kings_count[0] + position->men_count[1] +
            position->kings_count[1] >
        ending_units)
        return 0;
    int value;
    work += ENDING_PROBE_WORK;
    if (!endings_value(position, &value))
        return 0;
    *score = ending_score(value, ply);
    return 1;
}
#endif

// Captures and crownings only, until none is left or the side to move would rather stand.
static int quiesce(const Engine_position* position, int alpha, int beta, int ply, int quiesce_ply)
{
    if (!counted_node())
        return 0;
#if KORVAN_ENDINGS
    int ending;
    if (ending_units && ending_found(position, ply, &ending))
        return ending;
#endif
    int standing = evaluate(position);
    work += (position->kings[0] ? KING_ROOM_WORK : 0) + (position->kings[1] ? KING_ROOM_WORK : 0);
    if (standing == -ENGINE_WIN)
        return -ENGINE_WIN + ply;
    if (standing == ENGINE_WIN)
        return ENGINE_WIN - ply;
    if (standing >= beta || quiesce_ply >= MOST_QUIESCE_PLIES)
        return standing;
    if (standing > alpha)
        alpha = standing;
    Engine_move* moves = move_lists[ply];
    int* keys = move_keys[ply];
    long steps = 0;
    int count = generate_moves(position, moves, ENGINE_CAPTURES_AND_CROWNINGS, &steps);
    work += count + steps;
    order_moves(position, moves, count, keys, MOST_PLIES, -1, -1);
    int best = standing;
    for (int i = 0; i < count; i++) {
        pick_next(moves, keys, count, i);
        // A capture that cannot bring the score up to alpha, whatever follows, is left out.
        if (!moves[i].crowned && standing + moves[i].gain * 50 + DELTA_MARGIN <= alpha)
            continue;
        Engine_position next = *position;
        make_move(&next, moves[i]);
        int score = -quiesce(&next, -beta, -alpha, ply + 1, quiesce_ply + 1);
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

static int principal_variation(const Engine_position* position, int depth, int alpha, int beta,
                               int ply)
{
    if (depth <= 0 || ply >= MOST_PLIES)
        return quiesce(position, alpha, beta, ply, 0);
    if (!counted_node())
        return 0;
    int side = position->colour;
    if (position->men_count[side] + position->kings_count[side] == 0)
        return -ENGINE_WIN + ply;
#if KORVAN_ENDINGS
    int ending;
    if (ending_units && ending_found(position, ply, &ending))
        return ending;
#endif
    int principal = beta - alpha > 1;
    Tt_found found;
    int table_from = -1, table_to = -1;
    if (tt_probe(position->key, position->lock, &found)) {
        if (found.has_move)
            table_from = found.from, table_to = found.to;
        if (!principal && found.depth >= depth) {
            int score = from_table(found.score, ply);
            if (found.bound == TT_EXACT || (found.bound == TT_LOWER && score >= beta) ||
                (found.bound == TT_UPPER && score <= alpha))
                return score;
        }
    }
    Engine_move* moves = move_lists[ply];
    int* keys = move_keys[ply];
    long steps = 0;
    int count = generate_moves(position, moves, ENGINE_ALL_MOVES, &steps);
    work += count + steps;
    // A side with no move has lost.
    if (count == 0)
        return -ENGINE_WIN + ply;
    // A forced move costs no depth.
    if (count == 1)
        depth++;
    order_moves(position, moves, count, keys, ply, table_from, table_to);
    int original_alpha = alpha, best = -INFINITE_SCORE;
    Engine_move best_move = moves[0];
    for (int i = 0; i < count; i++) {
        pick_next(moves, keys, count, i);
        Engine_move move = moves[i];
        Engine_position next = *position;
        make_move(&next, move);
        int score;
        if (i == 0) {
            score = -principal_variation(&next, depth - 1, -beta, -alpha, ply + 1);
        } else {
            // Late quiet moves are looked at less deeply first; one that then looks better than
            // the best so far is searched again in full.
            int reduction = 0;
            if (depth >= 3 && i >= 3 && !move.taken && !move.crowned && keys[i] < KILLER_KEY)
                reduction = depth >= 5 && i >= 8 ? 2 : 1;
            score = -principal_variation(&next, depth - 1 - reduction, -alpha - 1, -alpha, ply + 1);
            if (score > alpha && reduction && !stopped)
                score = -principal_variation(&next, depth - 1, -alpha - 1, -alpha, ply + 1);
            if (score > alpha && score < beta && !stopped)
                score = -principal_variation(&next, depth - 1, -beta, -alpha, ply + 1);
        }
        if (stopped)
            return 0;
        if (score > best) {
            best = score;
            best_move = move;
            if (score > alpha) {
                alpha = score;
                if (score >= beta) {
                    if (!move.taken && !move.crowned)
                        reward(position, move, depth, ply);
                    break;
                }
            }
        }
    }
    int bound = best >= beta ? TT_LOWER : best > original_alpha ? TT_EXACT : TT_UPPER;
    tt_store(position->key, position->lock, depth, to_table(best, ply), bound, best_move.from,
             best_move.to);
    return best;
}

// One depth at the root within the window: the best score, and in *best_index the move that
// first raised alpha, -1 when none did.
static int search_root(const Engine_position* position, Engine_move* moves, int count, int depth,
                       int alpha, int beta, int* best_index)
{
    int best = -INFINITE_SCORE;
    *best_index = -1;
    for (int i = 0; i < count; i++) {
        Engine_position next = *position;
        make_move(&next, moves[i]);
        int score;
        if (i == 0) {
            score = -principal_variation(&next, depth - 1, -beta, -alpha, 1);
        } else {
            score = -principal_variation(&next, depth - 1, -alpha - 1, -alpha, 1);
            if (score > alpha && score < beta && !stopped)
                score = -principal_variation(&next, depth - 1, -beta, -alpha, 1);
        }
        if (stopped)
            break;
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                *best_index = i;
                if (score >= beta)
                    break;
            }
        }
    }
    return best;
}

// Moves the root move at index to the front; the others keep their order.
static void to_front(Engine_move* moves, int index)
{
    Engine_move move = moves[index];
    for (int i = index; i > 0; i--)
        moves[i] = moves[i - 1];
    moves[0] = move;
}

void search(Search_result* result, const Engine_position* position, Search_settings settings)
{
    static Engine_move root_moves[ENGINE_MOST_MOVES];
    static int root_keys[ENGINE_MOST_MOVES];
    memset(result, 0, sizeof *result);
    memset(killers, 0, sizeof killers);
    memset(history, 0, sizeof history);
    tt_clear(settings.table_bits);
#if KORVAN_ENDINGS
    // The levels that read the tables (4 and 5) weigh positions by their own weights.
    evaluate_for_levels_four_and_five(settings.endings);
#endif
    nodes = 0;
    work = 0;
    node_limit = settings.nodes;
    work_limit = settings.work;
    stopped = 0;

    long steps = 0;
    int count = generate_moves(position, root_moves, ENGINE_ALL_MOVES, &steps);
    work += count + steps;
    if (count == 0)
        return;
    // Best-ordered first: captures by what they take, then crownings, then the rest as listed.
    // Until a depth is finished, this first move is the answer.
    order_moves(position, root_moves, count, root_keys, MOST_PLIES, -1, -1);
    for (int i = 1; i < count; i++) {
        Engine_move move = root_moves[i];
        int key = root_keys[i], j = i;
        for (; j > 0 && root_keys[j - 1] < key; j--) {
            root_moves[j] = root_moves[j - 1];
            root_keys[j] = root_keys[j - 1];
        }
        root_moves[j] = move;
        root_keys[j] = key;
    }
    work += count * count / 2;
    result->found = 1;
    result->move = root_moves[0];
#if KORVAN_ENDINGS
    ending_units = settings.endings ? endings_units() : 0;
    // An ending the tables hold is played from them: a win by the shortest way, a loss held as
    // long as it can be, a draw kept.
    int ending;
    if (ending_units && ending_found(position, 0, &ending)) {
        int best = -INFINITE_SCORE;
        for (int i = 0; i < count; i++) {
            Engine_position next = *position;
            make_move(&next, root_moves[i]);
            int side = next.colour, score;
            if (next.men_count[side] + next.kings_count[side] == 0)
                score = ENGINE_WIN - 1;
            else if (ending_found(&next, 1, &score))
                score = -score;
            else
                continue;
            if (score > best) {
                best = score;
                result->move = root_moves[i];
            }
        }
        result->score = best;
        result->depth = 1;
        result->nodes = nodes;
        result->work = work;
        return;
    }
#endif
    // The only move needs no thought.
    if (count == 1) {
        result->nodes = nodes;
        result->work = work;
        return;
    }

    int depth_limit = settings.depth < MOST_PLIES ? settings.depth : MOST_PLIES - 1;
    int previous = 0;
    for (int depth = 1; depth <= depth_limit && !stopped; depth++) {
        int window = ASPIRATION_WINDOW;
        int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
        if (depth >= 3 && previous > -ENGINE_WIN + MOST_PLIES && previous < ENGINE_WIN - MOST_PLIES)
            alpha = previous - window, beta = previous + window;
        int score = 0, best_index = -1, front_raised = 0;
        for (;;) {
            score = search_root(position, root_moves, count, depth, alpha, beta, &best_index);
            // A move that raised alpha goes first, finished or not.
            if (best_index > 0)
                to_front(root_moves, best_index);
            if (best_index >= 0)
                front_raised = 1;
            if (stopped)
                break;
            window *= 4;
            if (score <= alpha && alpha > -INFINITE_SCORE)
                alpha = score - window > -INFINITE_SCORE ? score - window : -INFINITE_SCORE;
            else if (score >= beta && beta < INFINITE_SCORE)
                beta = score + window < INFINITE_SCORE ? score + window : INFINITE_SCORE;
            else
                break;
        }
        if (stopped) {
            // An unfinished depth counts for a move that raised alpha in it, once a depth is
            // finished; until then the best-ordered move stands.
            if (front_raised && result->depth > 0)
                result->move = root_moves[0];
            break;
        }
        previous = score;
        result->move = root_moves[0];
        result->score = score;
        result->depth = depth;
        // A won or lost game needs no deeper look.
        if (score > ENGINE_WIN - MOST_PLIES || score < -ENGINE_WIN + MOST_PLIES)
            break;
    }
    result->nodes = nodes;
    result->work = work;
}

// Levels 1 and 2 vary within a tenth of a man or less and level 3 among moves scored equal, in
// the opening only, until the first capture: enough for games to part, where a move's worth is
// least sure. Varied later as well, or by more, levels 1 and 2 lost more than the three points
// allowed against the reference player. Levels 4 and 5 never vary: a position has one move at
// each, the strongest their search finds, as their targets against the reference player ask.
int level_margin(int level, const Engine_position* position)
{
    int units = position->men_count[0] + position->kings_count[0] + position->men_count[1] +
                position->kings_count[1];
    if (units < VARIED_UNITS || level > 3)
        return -1;
    return level == 1 ? 8 : level == 2 ? 6 : 0;
}

#if KORVAN_VARIETY
// A word's bits well mixed (a 32-bit finaliser), for choices by a seed.
static unsigned int mixed(unsigned int word)
{
    word ^= word >> 16;
    word *= 0x7FEB352Du;
    word ^= word >> 15;
    word *= 0x846CA68Bu;
    word ^= word >> 16;
    return word;
}
#endif

void search_varied(Search_result* result, const Engine_position* position,
                   Search_settings settings, int margin, unsigned int seed)
{
    search(result, position, settings);
#if KORVAN_VARIETY
    int best = result->score;
    if (margin < 0 || !result->found || result->depth < 1 || best > ENGINE_WIN - WIN_BAND ||
        best < -ENGINE_WIN + WIN_BAND)
        return;
#if KORVAN_ENDINGS
    // An ending from the tables is played by them: its draw is kept as they say.
    if (ending_units && position->men_count[0] + position->kings_count[0] +
                                position->men_count[1] + position->kings_count[1] <=
                            ending_units)
        return;
#endif
    // Each other move is asked whether it scores at least the best less the margin, at the last
    // finished depth and with what the search left in its table, within a quarter more of the
    // level's work: a move not asked in time is not among the choices.
    static Engine_move moves[ENGINE_MOST_MOVES];
    static Engine_move choices[ENGINE_MOST_MOVES];
    int count = generate_moves(position, moves, ENGINE_ALL_MOVES);
    int chosen = 0, threshold = best - margin;
    choices[chosen++] = result->move;
    stopped = 0;
    node_limit = nodes + settings.nodes / 4;
    work_limit = work + settings.work / 4;
    for (int i = 0; i < count && !stopped; i++) {
        if (same_move(moves[i], result->move))
            continue;
        Engine_position next = *position;
        make_move(&next, moves[i]);
        int score =
            -principal_variation(&next, result->depth - 1, -threshold, -(threshold - 1), 1);
        if (!stopped && score >= threshold)
            choices[chosen++] = moves[i];
    }
    unsigned int pick = mixed(seed ^ mixed(position->key) ^ mixed(position->lock + 1u));
    result->move = choices[pick % (unsigned int)chosen];
    result->nodes = nodes;
    result->work = work;
#else
    (void)margin;
    (void)seed;
#endif
}
