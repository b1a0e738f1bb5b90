// output.h: the view: the board, the cursor, the marks, the banner and the status line drawn
// from the picture directory, the game in play's reports played back, what lies under a point
// of the picture, and the drawing the menus ask for.
#pragma once

#include <SDL/SDL.h>

#include "game.h"
#include "game_in_play.h"
#include "marks.h"
#include "picture.h"

// Draws a full-screen picture at (0, 0): 1 the title, 2 the board background, 3 the loading
// picture. Does not flip.
void background(int kind);

// Redraws the whole board behind the loading picture and its growing bar.
void draw_field();

// Redraws square (x, y) from the board, with its mark in a computer game; a square off the board
// draws nothing.
void draw_place(int x, int y);

// The top-left pixel of square (x, y) in the picture, where the view draws it.
void square_place(int x, int y, int* px, int* py);

// Draws the mark of square (x, y) over what the square shows: one picture, as a cursor is drawn.
// A square off the board or without a mark draws nothing.
void draw_mark(int x, int y);

// Where a menu's entries stand, for a click to pick one: the band of the picture from left to
// right, and the middle line of each entry, from the top; and the entry a right click steps back
// out by (Return to Game, the configuration menu's Exit), and the one the desktop's Ctrl+N picks
// (New Game; 0 where there is none).
struct Menu_rows {
    int left, right;
    int count;
    int middle[6];
    int back;
    int new_game;
};

// What a pixel of the game's picture shows, for the pointer: a square of the board, one of a
// computer game's buttons beside the board (place 0 take-back, 1 hint, 2 the menu), an entry of
// the menu open (counted from 1), or nothing.
enum { UNDER_NOTHING = 0, UNDER_SQUARE, UNDER_BUTTON, UNDER_ENTRY };
struct Under_point {
    int kind;
    int x, y;  // UNDER_SQUARE: the square
    int place; // UNDER_BUTTON: the button's place; UNDER_ENTRY: the entry
};
// With a menu's rows, only its entries count; without, the buttons and the squares.
Under_point what_is_under(int px, int py, const Menu_rows* rows = 0);

// Draws the cursor (kind 1) or the chosen-unit mark (any other kind) over square (x, y).
void draw_cursor(int x, int y, int kind);

// Draws beside the board the banner that names the winner of a computer game, or with no winner
// the board's background where it stood.
void draw_banner();

// In a computer game: the panel beside the board says whose move it is, the level and the units
// each side has left, drawn again when any of them changed; the window's title names the level,
// and the result once the game has ended. Nothing outside a computer game.
void show_game_state();
// What the panel shows, its four lines apart by line feeds: "Your move" or "Computer thinking"
// ("White to move" or "Black to move" for two players), "Level 2" or "Two players", and
// "White: 12" and "Black: 11", the units each side has left. Empty while it shows nothing.
extern char game_state[64];

// A desktop computer game's list of moves, in the large layout beside the board from the first
// move on: "Moves", then the turns numbered, two moves a line, the newest always in sight, the
// result closing it. show_move_list draws it again when the record changed since it was drawn.
// In the small layout the list is a screen of its own: show_move_list_screen draws it whole.
void show_move_list();
void show_move_list_screen();
// M in the large layout: the key to the controls in the list's place, until M again or the next
// change of the record; or the list back.
void show_keys_or_list();
// The lines the list shows now, apart by line feeds; empty while none is shown.
extern char move_list_shown[1024];
// The line of the list beside the board at a pixel of the picture, counted from the list's first
// (record_list_line); -1 where it shows none.
int move_list_line_at(int px, int py);

// Replaces the status line with the text.
void output(const char* text);

// The message the status line shows.
extern char status_line[128];
// No message shown, and no computer game's state, as the process starts.
void forget_status_line();

// What a command did, shown step by step in the report's order, then the sound it calls for.
void show_turn_report(const Turn_report* report);
// The same without the sound: for a slide, whose unit lands only when it has run.
void show_turn_report_silently(const Turn_report* report);

// What the menus draw with: a picture read from the picture directory (load_picture, picture.h),
// a picture drawn whole at (x, y) of the target, and the screen presented.
int blit(SDL_Surface* picture, SDL_Surface* target, int x, int y);
void draw_picture(const char* name, SDL_Surface* target, int x, int y);
void flip();
// While held (1), a flip presents nothing and the part changed waits for the first flip after:
// what a slide lays over the picture and takes off again is shown once, never half done.
void hold_presentation(int on);
