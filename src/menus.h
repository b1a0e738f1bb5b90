// menus.h: the main menu and the configuration menu: which entry is chosen, and what it does.
#pragma once

// The selected entry of the menu that is open, counted from 1.
extern int menu_position;

// 1 when leaving keeps the game (go_out, platform.h), so that Exit Game asks nothing: desktop
// builds with the computer's switch on, two players chosen within them too. The console's build
// and desktop games without the switch keep nothing, and a changed computer game asks first.
int keeps_games();

// The main menu after the title, on its first entry.
void first_menu();
// The next main menu opens on its first entry, as after the title.
void select_first_entry();

// The main menu's New Game, also the desktop's Ctrl+N in a game: its log line and a new game
// started; the caller draws the board.
void new_game_entry();

// The main menu: returns once the board is drawn again, or ends the process through its exit
// (which keeps a desktop computer game, and on the console asks about a changed one first).
void menu();

// The main menu opened from a game: after a computer's game has ended, its first opening starts
// on New Game (take_new_game_offer, game_in_play.h).
void menu_from_game();

// The configuration menu: mode (in a computer game its level too), resolution and full-screen,
// and where start-up offers them (preferences.h) sound and slides; returns to the main menu.
void config();

// As the process starts: no entry selected.
void forget_menus();
