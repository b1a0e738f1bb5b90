// output.h: drawing the board, the cursor and the status line, and the two menus.
#pragma once

// Draws a full-screen picture at (0, 0): 1 the title, 2 the board background, 3 the loading
// picture. Does not flip.
void background(int kind);

// Redraws the whole board behind the loading picture and its growing bar.
void draw_field();

// Redraws square (x, y) from the board, with its mark in a computer game; a square off the board
// draws nothing.
void draw_place(int x, int y);

// Draws the mark of square (x, y) over what the square shows: one picture, as a cursor is drawn.
// A square off the board or without a mark draws nothing.
void draw_mark(int x, int y);

// Draws the cursor (kind 1) or the chosen-unit mark (any other kind) over square (x, y).
void draw_cursor(int x, int y, int kind);

// Draws beside the board the banner that names the winner of a computer game, or with no winner
// the board's background where it stood.
void draw_banner();

// Replaces the status line with the text.
void output(const char* text);

// The message the status line shows.
extern char status_line[128];

// The selected entry of the menu that is open, counted from 1.
extern int menu_position;

// 1 while the configuration menu has the display in full-screen.
extern int fullscreen;

// The main menu: returns once the board is drawn again, or ends the process through its exit
// (which a changed computer game asks about first).
void menu();

// The configuration menu: mode (in a computer game its level too), resolution and full-screen;
// returns to the main menu.
void config();
