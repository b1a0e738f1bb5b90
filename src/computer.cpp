// computer.cpp: the computer side, which only gives the turn back to white.
#include "computer.h"

#include "game.h"
#include "output.h"

void turn_computer()
{
    output("Computer Player not supported!");
    player = 1;
    draw_cursor(cursor_x, cursor_y, 1);
}
