// computer.h: the computer side of single-player mode.
#pragma once

// Moves nothing and hands the turn straight back to white.
void turn_computer();
