// player.h: the turn handlers of white (player 1) and black (player 2).
#pragma once

// Each call reads one command letter and carries it out.
void turn_player_1();
void turn_player_2();
