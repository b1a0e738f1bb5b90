// computer.cpp: the computer side: the switch, and black's turn played by the search.
#include "computer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine.h"
#include "game.h"
#include "marks.h"
#include "output.h"
#include "player.h"
#include "search.h"

int computer_level;
int winner;
int menu_on_new_game;

int computer_level_of(const char* value)
{
    if (!value || !value[0] || !strcmp(value, "0"))
        return 0;
    if (!strcmp(value, "1") || !strcmp(value, "2") || !strcmp(value, "3"))
        return value[0] - '0';
    return -1;
}

// One byte of a value as the quoted text shows it.
static void escape_byte(unsigned char byte, char* escaped)
{
    if (byte == '"' || byte == '\\')
        sprintf(escaped, "\\%c", byte);
    else if (byte == '\n')
        strcpy(escaped, "\\n");
    else if (byte == '\t')
        strcpy(escaped, "\\t");
    else if (byte == '\r')
        strcpy(escaped, "\\r");
    else if (byte < 0x20 || byte > 0x7e)
        sprintf(escaped, "\\x%02x", byte);
    else
        sprintf(escaped, "%c", byte);
}

void quote_value(const char* value, char* text, int size)
{
    // Room for both quotes, "..." and the final zero.
    if (size < 6) {
        if (size > 0)
            text[0] = '\0';
        return;
    }
    const unsigned char* bytes = (const unsigned char*)value;
    char escaped[8];
    int whole = 0;
    for (int i = 0; bytes[i]; i++) {
        escape_byte(bytes[i], escaped);
        whole += int(strlen(escaped));
    }
    // Cut short, the text keeps room for "..." before its closing quote.
    int room = whole + 3 <= size ? whole : size - 6;
    int length = 0;
    text[length++] = '"';
    for (int i = 0; bytes[i]; i++) {
        escape_byte(bytes[i], escaped);
        int needed = int(strlen(escaped));
        if (length - 1 + needed > room)
            break;
        strcpy(text + length, escaped);
        length += needed;
    }
    if (room < whole) {
        strcpy(text + length, "...");
        length += 3;
    }
    text[length++] = '"';
    text[length] = '\0';
}

void read_computer_switch()
{
    const char* value = getenv("KORVAN_COMPUTER");
    computer_level = computer_level_of(value);
    if (computer_level >= 0)
        return;
    // Whatever the value holds, the message stays one line.
    char quoted[200];
    quote_value(value, quoted, sizeof quoted);
    fprintf(stderr,
            "KORVAN_COMPUTER must be unset, empty or 0 (no computer), or 1, 2 or 3 (the "
            "computer's level, 1 quick to 3 strongest), not %s\n",
            quoted);
    exit(2);
}

// 1 when the side has a unit that can move.
static int has_move(int side)
{
    Engine_position position;
    set_position(&position, field, side);
    return can_move(&position);
}

// The game is over: its winner is named beside the board, and START opens the menu on New Game.
static void game_won_by(int side)
{
    winner = side;
    menu_on_new_game = 1;
    draw_banner();
}

// Black's end of turn, or the end of the game when white is left with no move.
static void end_computer_turn()
{
    int white_can_move = has_move(1);
    black_end_of_turn_command(white_can_move ? NULL : "Black wins!");
    // White plays on from the cursor, which the end of turn has wiped from the target square.
    draw_cursor(cursor_x, cursor_y, 1);
    if (!white_can_move)
        game_won_by(2);
}

// White is to move again, with the message on the status line and the cursor drawn.
static void hand_back_to_white(const char* message)
{
    output(message);
    player = 1;
    draw_cursor(cursor_x, cursor_y, 1);
}

void turn_computer()
{
    if (computer_level == 0) {
        hand_back_to_white("Computer Player not supported!");
        return;
    }
    // Marks of a move before are gone once white has moved; this turn makes its own.
    clear_computer_marks();
    // Black's turn, whatever else player may hold: the king's path test reads it.
    player = 2;
    // A loaded game where black has already moved: only the end of its turn is left.
    if (moved_k == 1) {
        end_computer_turn();
        return;
    }
    Engine_position position;
    set_position(&position, field, 2);
    Search_result result;
    search(&result, &position, level_settings(computer_level));
    if (!result.found) {
        // Black has no move: the turn goes back to white as black's end of turn leaves it, with
        // nothing chosen, moved or taken, whatever a load left behind.
        clear_turn();
        hand_back_to_white("White wins!");
        game_won_by(1);
        return;
    }
    int from_x = engine_x(result.move.from), from_y = engine_y(result.move.from);
    int to_x = engine_x(result.move.to), to_y = engine_y(result.move.to);
    printf("Computer: [%d,%d] to [%d,%d]\n", from_x, from_y, to_x, to_y);
    // As a player would: the cursor to the unit, choose it, the cursor to the target, B.
    put_cursor(from_x, from_y);
    black_choose_command();
    put_cursor(to_x, to_y);
    // Marked before the move, so that the move's own redraws show the marks.
    mark_computer_move(from_x, from_y, to_x, to_y);
    black_move_command();
    end_computer_turn();
}
