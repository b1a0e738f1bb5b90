// korvan.h: the game shell: start-up, the title, the turn loop and the exit.
#pragma once

// Makes the log on standard output line-buffered, whatever it goes to, and lets a write to a
// reader that has gone fail instead of ending the game. Called first, before any output.
void open_log();

// Reads the computer's switch (a wrong value ends the process), brings up the libraries and the
// layout that the argument count chooses, sets the window's caption and icon, opens the joystick
// and logs the start line. On a desktop build a picture directory that cannot be entered ends the
// program with its reason on standard error, status 1.
void start_up(int argument_count);

// After the title's START: a new game set up, or in its place the computer game kept when the
// game was last left, put back where it was and shown whole, with the status line saying so
// (1).
int start_game();

// Once SDL has started: the layout that the command line or the kept game chose opened, the
// desktop's events kept, and full-screen where the kept game had it.
void open_chosen_layout();

// Shows the title until START, sets up a new game and opens the main menu; in place of both,
// puts back a computer game kept when the game was last left.
void title_and_menu();

// Every game state back to how the process starts: the board, the turn, the mode and level, the
// menus, the marks, the history and the status line. The layout and the screen stay.
void forget_everything();

// One command of the side (1 white, 2 black) read, carried out and shown; START opens the main
// menu.
void play_command(int side);

// One pass of the turn loop: the side to move plays one command, or the computer its turn.
void play_turn();
