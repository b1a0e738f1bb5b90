// notation.cpp: the squares' numbers and a move's text, both ways.
#include "notation.h"

#include <cstdio>

int square_number(int x, int y)
{
    if (x < 1 || x > 8 || y < 1 || y > 8 || (x + y) % 2 == 0)
        return 0;
    return 4 * (y - 1) + (x - 1) / 2 + 1;
}

int square_of_number(int number, int* x, int* y)
{
    if (number < 1 || number > 32)
        return 0;
    int row = (number - 1) / 4 + 1;
    int place = (number - 1) % 4;
    *y = row;
    // The odd rows start on a white square, the even ones on a black.
    *x = 2 * place + (row % 2 ? 2 : 1);
    return 1;
}

void move_text(const Notation_move& move, char text[MOVE_TEXT_SIZE])
{
    snprintf(text, MOVE_TEXT_SIZE, "%d%c%d", square_number(move.from_x, move.from_y),
             move.capture ? 'x' : '-', square_number(move.to_x, move.to_y));
}

// A square's number of one or two digits, without a leading zero; 0 for none.
static int take_number(const char* text, size_t length, size_t* at)
{
    int number = 0;
    size_t start = *at;
    while (*at < length && text[*at] >= '0' && text[*at] <= '9' && *at - start < 2)
        number = number * 10 + (text[(*at)++] - '0');
    if (*at == start || text[start] == '0')
        return 0;
    return number;
}

int read_move_text(const char* text, size_t length, Notation_move* move)
{
    size_t at = 0;
    int from = take_number(text, length, &at);
    if (!from || at >= length || (text[at] != '-' && text[at] != 'x'))
        return 0;
    int capture = text[at++] == 'x';
    int to = take_number(text, length, &at);
    Notation_move read;
    if (!to || at != length || from == to ||
        !square_of_number(from, &read.from_x, &read.from_y) ||
        !square_of_number(to, &read.to_x, &read.to_y))
        return 0;
    read.capture = capture;
    *move = read;
    return 1;
}
