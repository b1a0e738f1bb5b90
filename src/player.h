// player.h: the turn handlers of white (player 1) and black (player 2): a command read, carried
// out by the rules and shown.
#pragma once

// Each call reads one command letter and carries it out. In a computer game white also takes
// back ('t') and asks for a hint ('h'), and its choice marks where the unit may go.
void turn_player_1();
void turn_player_2();

// Black's commands without a button, for the computer: the cursor put straight on a square
// with the redraws of the cursor commands, then choose, move and end of turn as the letters
// 'c', 'm' and 'n' would give them. The end of turn shows the message in place of
// "Player 1..." unless it is NULL.
void put_cursor(int x, int y);
void black_choose_command();
void black_move_command();
void black_end_of_turn_command(const char* message);
// Nothing chosen, moved or taken any more: the chosen unit's square is drawn again, unmarked.
void clear_turn();
