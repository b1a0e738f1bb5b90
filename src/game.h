// game.h: the board and the turn state, and the rules by which each side chooses, moves and
// ends its turn. Plain arithmetic on the board: it draws nothing, and each command reports what
// it did for the view to show.
#pragma once

#include "units.h"

// The board: field[x][y] for column x and row y, 1 to 8; row 0 and column 0 stay empty.
extern int field[9][9];

// Turn state. unit_x/unit_y is the chosen unit, (0, 0) for none.
extern int player;
extern int cursor_x, cursor_y;
extern int unit_x, unit_y;
extern int moved_x, moved_y;
extern int moved_k, beat_k;
extern int player_white, player_black;

// The seven values a game keeps beside its board, in the order of the save file.
enum { GAME_VALUE_COUNT = 7 };
extern int* const game_values[GAME_VALUE_COUNT];
// Puts a kept game back, as a load or a take-back does: the board's 64 squares, field[x][y]
// alike, and the seven values in the order above. The cursor and the chosen unit stay.
void put_game(const int board[9][9], const int values[GAME_VALUE_COUNT]);

// The turn handed to the side (1 white, 2 black) as the computer's turn does; nothing chosen, as
// after a take-back; the cursor put straight on a square.
void hand_turn_to(int side);
void choose_nothing();
void place_cursor(int x, int y);
// The unit on (x, y) chosen as a kept game had it; (0, 0) for none.
void choose_unit_on(int x, int y);

// The board and the turn state of a new game.
void fill_array(int value);
void new_game();
// The board empty and every value of the turn zero, as the process starts.
void forget_game();

// What one command did, in the order the player sees it: a message on the status line first,
// then the squares and log lines, then a closing message. A square carries the code it holds at
// that moment, so that a man crowned later in the same move is first drawn as a man.
enum { EVENT_SQUARE = 1, EVENT_CURSOR, EVENT_CHOSEN, EVENT_CAPTURE };
struct Board_event {
    int kind;
    int x, y;       // the square; for a capture, the unit's square before the move
    int code;       // EVENT_SQUARE: the unit code drawn; EVENT_CAPTURE: the side that captured
    int taken_x, taken_y; // EVENT_CAPTURE: the square of the unit taken
};
// A king's walk redraws at most 8 squares; a command never needs more.
enum { BOARD_MOST_EVENTS = 24 };
struct Board_report {
    const char* opening;  // NULL for none
    int count;
    Board_event events[BOARD_MOST_EVENTS];
    const char* closing;  // NULL for none
};

// The turn commands of the side (1 white, 2 black), on the cursor's square; each fills the
// report. Choose marks the unit under the cursor as chosen; move takes the chosen unit to the
// cursor by the man's or the king's rules; end of turn hands over to the other side with the
// message.
void choose_command(int side, Board_report* report);
void move_command(int side, Board_report* report);
void end_of_turn_command(int side, const char* message, Board_report* report);
// Nothing chosen, moved or taken any more: the chosen unit's square is redrawn, unmarked.
void clear_turn(Board_report* report);

// The log's line of a capture event, "Game: White [x,y] beats Black [x,y]!" and a line feed.
enum { CAPTURE_LINE_SIZE = 48 };
void capture_line(const Board_event& capture, char line[CAPTURE_LINE_SIZE]);

// The rules' geometry: a black square, a diagonal, and a king's free path to its target for the
// side (1 white, 2 black; any other owns no unit). A refusal of the path closes the report with
// its message.
int is_black(int x, int y);
int is_diagonally(int x1, int y1, int x2, int y2);
int is_moveable(int side, int start_x, int start_y, int target_x, int target_y, int steps,
                int previous_code, Board_report* report = 0);

// Moves the cursor one square by a cursor letter, wrapping at the board's edges.
void move_cursor(char letter);
