// history.cpp: white's turns kept in a fixed ring, and the game last started, saved or loaded.
#include "history.h"

#include <cstring>

#include "game.h"

// What the save file holds: the board and the game's seven values.
struct Kept_game {
    signed char board[64];
    int values[GAME_VALUE_COUNT];
};

static Kept_game turns[HISTORY_TURNS];
static int oldest, turn_count;
static int turn_kept; // 1 once the start of white's turn in play is kept
static Kept_game kept;
static int resumed; // 1 for a game put back at start-up, until started anew, saved or loaded

static void keep_game_of(Kept_game* game, const int board[9][9],
                         const int values[GAME_VALUE_COUNT])
{
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            game->board[(y - 1) * 8 + x - 1] = (signed char)board[x][y];
    for (int i = 0; i < GAME_VALUE_COUNT; i++)
        game->values[i] = values[i];
}

static void keep(Kept_game* game)
{
    int values[GAME_VALUE_COUNT];
    for (int i = 0; i < GAME_VALUE_COUNT; i++)
        values[i] = *game_values[i];
    keep_game_of(game, field, values);
}

static void board_of(const Kept_game* game, int board[9][9])
{
    memset(board, 0, sizeof(int[9][9]));
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            board[x][y] = game->board[(y - 1) * 8 + x - 1];
}

static void put_back(const Kept_game* game)
{
    int board[9][9];
    board_of(game, board);
    put_game(board, game->values);
}

static int same(const Kept_game* a, const Kept_game* b)
{
    return !memcmp(a->board, b->board, sizeof a->board) &&
           !memcmp(a->values, b->values, sizeof a->values);
}

static Kept_game* newest_turn()
{
    return &turns[(oldest + turn_count - 1) % HISTORY_TURNS];
}

void start_history()
{
    oldest = 0;
    turn_count = 0;
    turn_kept = 0;
    resumed = 0;
    keep(&kept);
}

void forget_turns()
{
    oldest = 0;
    turn_count = 0;
    turn_kept = 0;
}

void keep_game()
{
    resumed = 0;
    keep(&kept);
}

void start_resumed_history(int turn_in_play_kept)
{
    start_history();
    resumed = 1;
    turn_kept = turn_in_play_kept;
}

// Makes room for one more turn at the newest end: beyond the most kept, the oldest drops off.
static Kept_game* new_turn()
{
    if (turn_count == HISTORY_TURNS) {
        oldest = (oldest + 1) % HISTORY_TURNS;
        turn_count--;
    }
    turn_count++;
    return newest_turn();
}

void add_history_turn(const int board[9][9], const int values[GAME_VALUE_COUNT])
{
    keep_game_of(new_turn(), board, values);
}

int history_turn_count()
{
    return turn_count;
}

int history_turn_kept()
{
    return turn_kept;
}

void history_turn(int index, int board[9][9], int values[GAME_VALUE_COUNT])
{
    const Kept_game* game = &turns[(oldest + index) % HISTORY_TURNS];
    board_of(game, board);
    memcpy(values, game->values, sizeof game->values);
}

int game_worth_keeping()
{
    return resumed || game_changed();
}

int game_changed()
{
    Kept_game now;
    keep(&now);
    return !same(&now, &kept);
}

void remember_white_turn()
{
    if (turn_kept)
        return;
    turn_kept = 1;
    keep(new_turn());
}

void end_white_turn()
{
    turn_kept = 0;
}

int take_back_turn()
{
    if (turn_count == 0)
        return 0;
    Kept_game now;
    keep(&now);
    // A loaded game where white has already moved starts there: only the turns before it count.
    if (moved_k == 1 && !same(&now, newest_turn())) {
        put_back(newest_turn());
        return 1;
    }
    if (turn_count < 2)
        return 0;
    turn_count--;
    put_back(newest_turn());
    return 1;
}
