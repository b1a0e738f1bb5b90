// input.h: the button readers of the turn handlers, the menus and the title.
#pragma once

// Waits for a command letter ('u', 'd', 'l', 'r', 'c', 'm', 'n' or 'e'; in a computer game also
// 't' to take back and 'h' for a hint) and stores it in *letter.
int input_gp2x(char* letter);

// Moves the menu's selection by the up and down presses of one batch (result 0), or reports a
// confirm (1).
int input_menu(int* selection);

// Waits for one button press and returns its number; presses after it stay queued.
int input_button();

// Waits on the title until START has been pressed.
int key_loop();
