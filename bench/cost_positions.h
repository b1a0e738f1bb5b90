// cost_positions.h: the positions whose computer move the benchmarks cost, black to move:
// openings, crowded middle games, kings in the endgame and boards full of kings. The engine's
// count on ARM and the browser's move beside the native one time the same boards.
#pragma once

namespace {

struct Test_position {
    const char* name;
    const char* kind;
    const char* rows; // row 1 first, eight codes a row
};

const Test_position positions[] = {
    {"opening", "opening",
     "01010101"
     "10101010"
     "00010101"
     "00100000"
     "00000000"
     "30303030"
     "03030303"
     "30303030"},
    {"opening, fourth move", "opening",
     "01010101"
     "10101010"
     "00010001"
     "00101010"
     "00030000"
     "30003030"
     "03030303"
     "30303030"},
    {"crowded middle game", "middle game",
     "01010001"
     "10001010"
     "01000100"
     "00101010"
     "03030300"
     "30003000"
     "03000303"
     "30303000"},
    {"middle game with kings", "middle game",
     "00010001"
     "10000000"
     "01000104"
     "00101000"
     "00030300"
     "30000010"
     "03000300"
     "00300000"},
    {"four kings", "endgame",
     "00000000"
     "00000000"
     "00020000"
     "00000000"
     "00000400"
     "04000000"
     "00000000"
     "20000000"},
    {"kings and men", "endgame",
     "00000000"
     "00004000"
     "01000000"
     "00000010"
     "00020000"
     "00000000"
     "03000300"
     "00000020"},
    {"sixteen kings, as a loaded save may hold", "kings",
     "02020202"
     "20000000"
     "00020002"
     "20004000"
     "04000202"
     "40004000"
     "04040004"
     "40000040"},
    // The costliest boards of 11 kings a side found by climbing on the ARM count (--climb).
    {"eleven kings a side, the costliest found", "kings",
     "02000004"
     "00002000"
     "04000002"
     "40404020"
     "04000204"
     "40400020"
     "02040202"
     "20200040"},
    {"eleven kings a side, the second costliest found", "kings",
     "00040400"
     "40404000"
     "04000404"
     "40002020"
     "02020002"
     "20000000"
     "02020402"
     "20002040"},
};

const int position_count = int(sizeof positions / sizeof positions[0]);

} // namespace
