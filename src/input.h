// input.h: the button readers of the turn loop, the menus and the title.
#pragma once

#include "command.h"
#include "output.h"

// Waits for a command ('u', 'd', 'l', 'r', 'c', 'm', 'n' or 'e'; in a computer game also 't' to
// take back and 'h' for a hint) and stores it in *command.
// On a desktop build the mouse gives letters of its own, each a command by itself, with its place
// and the square under it: 'p' the left button pressed, 'g' let go, 'v' moved while a drag is
// followed. In a computer game a press on the buttons beside the board gives 't', 'h' and 'e' as
// their keys do.
int input_gp2x(Command* command);

// 1 while a press of the pointer taken with a batch of keys waits to be the next command.
int input_held();
// Nothing held, as the process starts.
void forget_input();

// A menu opens: a press of the pointer already waiting, or held back, was aimed at what stood
// there before, and picks nothing in it; keys waiting count as ever.
void menu_opens();

// Moves the menu's selection by the up and down presses of one batch (result 0), or reports a
// confirm (1). A left click on one of the rows selects it and confirms, unless it waited since
// before the menu opened, or is the second press of a double click that ended the title. A right
// click selects the rows' back entry and confirms, stepping out of the menu (unless it waited
// since before the menu opened); elsewhere than on an entry, a click does nothing.
int input_menu(int* selection, const Menu_rows* rows = 0);

// Waits for one button press and returns its number; presses after it stay queued.
int input_button();

// Waits on the title until START has been pressed, or a mouse button on a desktop build.
int key_loop();
