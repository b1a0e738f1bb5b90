// settings.cpp: the mode and the computer's level, and the switch that sets the level.
#include "settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

int mode;
int computer_level;

int most_computer_level()
{
    return desktop_build ? 5 : 3;
}

void set_mode(int value)
{
    mode = value;
}

void next_mode()
{
    if (computer_level == 0) {
        mode = mode == 1 ? 2 : 1;
        return;
    }
    if (mode != 1) {
        mode = 1;
        computer_level = 1;
    } else if (computer_level < most_computer_level()) {
        computer_level++;
    } else {
        mode = 2;
    }
}

void forget_settings()
{
    mode = 0;
    computer_level = 0;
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
            "computer's level, 1 quick to 3 strongest)%s, not %s\n",
            most_computer_level() > 3 ? ", or 4 or 5 (stronger still, and slower)" : "", quoted);
    exit(2);
}
