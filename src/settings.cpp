// settings.cpp: the switches read at start-up into how a game starts: the computer's level and
// one or two players.
#include "settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "computer.h"
#include "game_in_play.h"
#include "platform.h"

int starting_level;
int starting_mode = 1;
int starting_side = 1;
int starting_turned;

void forget_settings()
{
    starting_level = 0;
    starting_mode = 1;
    starting_side = 1;
    starting_turned = 0;
    vary_computer_moves(0, 0);
}

int computer_level_of(const char* value)
{
    if (!value || !value[0] || !strcmp(value, "0"))
        return 0;
    if (value[0] >= '1' && value[0] - '0' <= most_computer_level() && !value[1])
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

// A switch's value it does not take: one line on standard error that names the switch, what it
// takes and the value, then the end of the process with status 2.
static void refuse_switch(const char* name, const char* takes, const char* value)
{
    // Whatever the value holds, the message stays one line.
    char quoted[200];
    quote_value(value, quoted, sizeof quoted);
    fprintf(stderr, "%s must be %s, not %s\n", name, takes, quoted);
    exit(2);
}

void read_computer_switch()
{
    const char* value = getenv("KORVAN_COMPUTER");
    starting_level = computer_level_of(value);
    if (starting_level < 0)
        refuse_switch("KORVAN_COMPUTER",
                      most_computer_level() > 3
                          ? "unset, empty or 0 (no computer), or 1, 2 or 3 (the computer's level, "
                            "1 quick to 3 strongest), or 4 or 5 (stronger still, and slower)"
                          : "unset, empty or 0 (no computer), or 1, 2 or 3 (the computer's level, "
                            "1 quick to 3 strongest)",
                      value);
}

int players_of(const char* value)
{
    if (!value || !value[0] || !strcmp(value, "1"))
        return 1;
    return strcmp(value, "2") ? -1 : 2;
}

void read_players_switch()
{
    const char* value = getenv("KORVAN_PLAYERS");
    starting_mode = players_of(value);
    if (starting_mode < 0)
        refuse_switch("KORVAN_PLAYERS",
                      "unset, empty or 1 (one player) or 2 (two players from the start)", value);
}

int side_of(const char* value)
{
    if (!value || !value[0] || !strcmp(value, "white"))
        return 1;
    return strcmp(value, "black") ? -1 : 2;
}

int turned_of(const char* value)
{
    if (!value || !value[0])
        return 0;
    return strcmp(value, "turned") ? -1 : 1;
}

void read_side_switches()
{
    starting_side = 1;
    starting_turned = 0;
    if (!desktop_build || starting_level == 0)
        return;
    const char* side = getenv("KORVAN_SIDE");
    starting_side = side_of(side);
    if (starting_side < 0)
        refuse_switch("KORVAN_SIDE",
                      "unset, empty or white (the player plays white), or black (the computer "
                      "plays white and moves first)",
                      side);
    const char* board = getenv("KORVAN_BOARD");
    starting_turned = turned_of(board);
    if (starting_turned < 0)
        refuse_switch("KORVAN_BOARD",
                      "unset or empty (black at the bottom), or turned (white at the bottom)",
                      board);
}

int seed_of(const char* value, unsigned int* seed)
{
    if (!value || !value[0]) {
        // A new seed each start: the clock and the process, mixed.
        *seed = (unsigned int)time(NULL) * 2654435761u ^ (unsigned int)getpid() * 40503u;
        return 1;
    }
    unsigned int number = 0;
    for (int i = 0; value[i]; i++) {
        if (value[i] < '0' || value[i] > '9')
            return -1;
        unsigned int digit = (unsigned int)(value[i] - '0');
        if (number > (4294967295u - digit) / 10u)
            return -1;
        number = number * 10u + digit;
    }
    *seed = number;
    return number ? 1 : 0;
}

void read_seed_switch()
{
    const char* value = getenv("KORVAN_SEED");
    unsigned int seed = 0;
    int varied = seed_of(value, &seed);
    if (varied < 0)
        refuse_switch("KORVAN_SEED",
                      "unset or empty (new games each start), 0 (the same moves every game) or a "
                      "number up to 4294967295 (a seed that plays the same games again)",
                      value);
    vary_computer_moves(varied, seed);
}
