// history.h: what a game keeps of its past: the start of each of white's turns, to take back
// to, and the game as it was last started, saved or loaded.
#pragma once

#include "game.h"

// The most of white's turns kept; beyond that the oldest drop off.
enum { HISTORY_TURNS = 512 };

// New Game or Load: nothing to take back, and the game counts as unchanged.
void start_history();
// Save: the game as it stands counts as unchanged.
void keep_game();
// 1 when the board or a saved value differs from the game last started, saved or loaded.
int game_changed();
// A game put back at start-up from the one kept when the game was left: it is worth keeping
// again until it is next started anew, saved or loaded. Its turns to take back come with it:
// whether the turn in play was kept, then each turn added, oldest first.
void start_resumed_history(int turn_in_play_kept);
void add_history_turn(const int board[9][9], const int values[GAME_VALUE_COUNT]);
// White's turns kept, for the kept game: how many, whether the turn in play is kept, and each
// turn's game, oldest first.
int history_turn_count();
int history_turn_kept();
void history_turn(int index, int board[9][9], int values[GAME_VALUE_COUNT]);
// 1 when leaving the game would lose something: it changed, or it is a resumed one.
int game_worth_keeping();

// The turns kept to take back go, and the game stays as worth keeping as it was: for the player
// changing sides, whose kept turns were the other side's.
void forget_turns();

// Called as each of white's commands begins (the player's, when playing black): the first of a
// turn keeps the game as it stands.
void remember_white_turn();
// White's turn has ended: its next command begins another.
void end_white_turn();
// Puts back the board and the saved values as they were at the start of this turn when white
// has moved in it, otherwise at the start of white's turn before. Returns 0, changing nothing,
// when there is nothing to go back to.
int take_back_turn();
