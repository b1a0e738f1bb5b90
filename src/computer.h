// computer.h: the computer side of single-player mode.
#pragma once

// Level 0: moves nothing and hands the turn straight back to white. Levels 1 to 3: plays
// black's move through black's own commands, marks where it came from and what it took, and
// ends black's turn; with no move left for one side, the other wins.
void turn_computer();
