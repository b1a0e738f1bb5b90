// computer.cpp: the computer's choice of a move, by the search, on the board as it stands.
#include "computer.h"

#include "engine.h"
#include "game.h"
#include "search.h"

int has_move(int side)
{
    Engine_position position;
    set_position(&position, field, side);
    return can_move(&position);
}

// What the program readies before a search at a level (the desktop's endings' tables); nothing
// until it says.
static void (*before_search)(int level);

void set_before_search(void (*ready)(int level))
{
    before_search = ready;
}

static int varied;
static unsigned int variety_seed;

void vary_computer_moves(int on, unsigned int seed)
{
    varied = on;
    variety_seed = seed;
}

int computer_move(int side, int level, Computer_move* move)
{
    Engine_position position;
    set_position(&position, field, side);
    if (before_search)
        before_search(level);
    Search_result result;
    if (varied)
        search_varied(&result, &position, level_settings(level), level_margin(level, &position),
                      variety_seed);
    else
        search(&result, &position, level_settings(level));
    if (!result.found)
        return 0;
    move->from_x = engine_x(result.move.from);
    move->from_y = engine_y(result.move.from);
    move->to_x = engine_x(result.move.to);
    move->to_y = engine_y(result.move.to);
    return 1;
}
