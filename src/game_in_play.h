// game_in_play.h: the game in play: each command taken, white's or the computer's alike, carried
// out by the rules for the side to move, and answered with one report of what the player sees.
// It keeps what a game holds beside its board: the mode and the level, the winner, the marks,
// the turns to take back.
#pragma once

#include "command.h"
#include "game.h"
#include "history.h"
#include "record.h"

// What one command did, in the order the player must see it: the board's squares, the marks, the
// panel, the banner, the status line's messages and the log's lines. A square carries the unit
// code and the mark it shows at that moment, so that a man crowned later in the same move is
// first drawn as a man.
enum {
    STEP_MESSAGE = 1, // the status line says message
    STEP_SQUARE,      // square (x, y) drawn with the unit code and the mark over it
    STEP_MARK,        // the mark laid over square (x, y), which showed none before
    STEP_CURSOR,      // the cursor drawn over square (x, y)
    STEP_CHOSEN,      // the chosen-unit mark drawn over square (x, y)
    STEP_LOG,         // line written to the log
    STEP_PANEL,       // the panel beside the board drawn again, where its state changed
    STEP_BANNER       // the banner that names the winner, or with none the panel where it stood
};
enum { TURN_LINE_LENGTH = 64 };
struct Turn_step {
    int kind;
    int x, y;
    int code, mark;
    const char* message;
    char line[TURN_LINE_LENGTH];
};
// A take-back redraws every square at most; a computer's turn far fewer.
enum { TURN_MOST_STEPS = 160 };
struct Turn_report {
    int count;
    Turn_step steps[TURN_MOST_STEPS];
    int open_menu;      // the command opens the main menu
    int new_game;       // the command starts a new game, as the main menu's New Game does
    int follow_pointer; // a unit chosen by the pointer is dragged: its motions count from now
    int save_pdn;       // a computer game's Save as PDN (Ctrl+S, letter 'k')
    int open_pdn;       // a computer game's Open PDN (Ctrl+O, letter 'o')
    int move_list;      // a computer game's list of moves asked for (M, SELECT: letter 'j')
};

// Called before each command of the side (1 white, 2 black) is read: in a computer game the first
// command of each of the player's turns (white's, or black's for a player who plays black) keeps
// where it started, so that a game left while the player thinks takes back there too.
void ready_for_command(int side);
// The side's command, white's or black's in two-player mode, with its report.
void take_command(int side, const Command& command, Turn_report* report);
// A command of the computer's, black's (white's for a player who plays black): its move marks
// where it came from and what it took.
void take_computer_command(const Command& command, Turn_report* report);

// 1 when the computer is to move: single-player mode, and the player's turn has ended.
int computer_to_move();
// The computer's turn in two steps, each shown before the next: its marks of the move before go
// and the panel says it is thinking; then it plays black's move through black's own commands,
// marks where it came from and what it took, and ends black's turn; with no move left for one
// side, the other wins. At level 0 it moves nothing and hands the turn straight back to white.
void start_computer_turn(Turn_report* report);
void play_computer_turn(Turn_report* report);

// The side the player plays in a single-player computer game: 1 white (as ever), or 2 black, the
// computer then playing white and moving first. Start-up sets it from a desktop's switch, the
// desktop's key changes it in a game (the computer taking over the side left), and the kept game
// keeps it; New Game, Save and Load leave it as it is. players_side() is the side played by hand
// whose turns are kept to take back (white outside a single-player computer game);
// computer_side() the other.
extern int chosen_side;
void set_chosen_side(int side);
int players_side();
int computer_side();

// 1 when the board is drawn turned half round, white at the bottom; 0, as at first, black at the
// bottom. Only the view's places of the squares and the arrows' directions turn with it: the
// squares, the moves and the log's squares stay as they are. Kept with the game as the side is.
extern int board_turned;
void set_board_turned(int turned);

// One or two players: 1 single player (black is the computer side), 2 two players; 0 until the
// title's START sets it.
extern int mode;
void set_mode(int value);

// The computer's level: 0 when the switch KORVAN_COMPUTER is off; otherwise 1 (quick) to 3
// (the console's strongest), or on the desktop 4 and 5 (stronger, and slower), from the switch
// at start-up and then from the configuration menu.
extern int computer_level;
// The level start-up read from the switch, or a kept game's put back as it was.
void set_computer_level(int level);

// The configuration menu's mode entry: between one and two players; in a computer game round
// the levels offered and two players. A new level counts from the computer's next turn.
void next_mode();
// The strongest level this game offers: 3 on the console; start-up offers 5 on a desktop build,
// whose levels 4 and 5 think longer than a console could.
int most_computer_level();
void offer_levels_up_to(int level);

// The side that won a computer game (1 white, 2 black), named beside the board until New Game,
// Load or a take-back; 0 while the game goes on.
extern int winner;

// New Game or Load: nothing to take back, no marks and no winner; the full redraw that follows
// shows it. start_new_game sets up the board of a new game too.
void game_started();
void start_new_game();
// Save: the game as it stands counts as unchanged.
void game_saved();

// The first main menu opened from an ended computer game starts on New Game: 1 once when offered.
int take_new_game_offer();

// Everything a game in play holds, as the kept game writes it: the board and its seven values,
// the cursor, the chosen unit, the winner, the computer's marks, the level and mode, and white's
// turns to take back (whether the turn in play is kept, then each turn, oldest first).
struct Kept_turn {
    int board[9][9];
    int values[GAME_VALUE_COUNT];
};
struct Game_in_play {
    int board[9][9];
    int values[GAME_VALUE_COUNT];
    int cursor_x, cursor_y;
    int unit_x, unit_y;
    int winner;
    int marks[9][9];
    int level, mode;
    int side, turned; // chosen_side and board_turned
    int turn_count, turn_kept;
    Kept_turn turns[HISTORY_TURNS];
    // The record of its moves; a start_side of 0 for none, and the record begins at the board.
    Game_record record;
};
// The game in play taken out whole.
void game_in_play_of(Game_in_play* game);
// A game taken out put back as it was, its turns to take back too: where white's chosen unit may
// go is marked again, an ended game's first menu offers New Game, and it is worth keeping again
// until it is next started anew, saved or loaded. Nothing is drawn.
void put_game_in_play(const Game_in_play* game);

// An opened PDN game put in play at its end: its record replayed by the rules (one that does not
// replay changes nothing), nothing to take back before it, the winner given (0 for none).
void put_recorded_game(const Game_record* record, int board_winner);

// As the process starts: no mode chosen, no level, no winner, no marks, nothing to take back,
// nothing dragged or offered.
void forget_game_in_play();
