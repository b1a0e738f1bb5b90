// soak_play.cpp: the soak's random player: presses for whatever the screen shows, the title,
// the turn, the main menu and the configuration menu, with noise mixed in.
#include "soak.h"

#include <SDL/SDL.h>
#include <cstring>
#include <fstream>

#include "controls.h"
#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "menus.h"
#include "output.h"
#include "platform.h"
#include "save.h"
#include "settings.h"

namespace soak {

const char* const button_names[] = {"up",         "up-left", "left",     "down-left", "down",
                                    "down-right", "right",   "up-right", "START",     "SELECT",
                                    "L",          "R",       "A",        "B",         "X",
                                    "Y",          "vol+",    "vol-",     "stick",     "none"};

SDLKey key_for(int button)
{
    switch (button) {
    case GP2X_BUTTON_UP: return SDLK_UP;
    case GP2X_BUTTON_LEFT: return SDLK_LEFT;
    case GP2X_BUTTON_DOWN: return SDLK_DOWN;
    case GP2X_BUTTON_RIGHT: return SDLK_RIGHT;
    case GP2X_BUTTON_START: return SDLK_ESCAPE;
    case GP2X_BUTTON_B: return SDLK_RETURN;
    case GP2X_BUTTON_Y: return SDLK_n;
    case GP2X_BUTTON_CLICK: return SDLK_SPACE;
    case GP2X_BUTTON_L: return SDLK_BACKSPACE;
    case GP2X_BUTTON_R: return SDLK_h;
    default: return SDLK_TAB;
    }
}

bool has_key(int button)
{
    return key_for(button) != SDLK_TAB;
}

// The button a reader sees, or -1 for an event that presses nothing.
int seen_button(const Press& press)
{
    return press.kind == Press::release ? -1 : press.button;
}

// The command letter each button stands for, written out apart from the game's own table.
char letter_of(int button)
{
    // The game's own table of controls; take back and hint in computer games only.
    switch (button) {
#define BUTTON_LETTER(pressed, key, gives, group)                                                  \
    case pressed: return is_computer_letter(gives) && computer_level == 0 ? 0 : gives;
        CONTROLS(BUTTON_LETTER)
#undef BUTTON_LETTER
    default: return 0;
    }
}

bool is_confirm(int button)
{
    return button == GP2X_BUTTON_START || button == GP2X_BUTTON_B || button == GP2X_BUTTON_CLICK;
}

std::string describe(const std::vector<Press>& batch)
{
    std::string text;
    for (const Press& press : batch) {
        if (!text.empty())
            text += ' ';
        if (press.kind == Press::release)
            text += "release";
        else
            text +=
                std::string(press.kind == Press::key ? "key:" : "") + button_names[press.button];
    }
    return text;
}

void push(const std::vector<Press>& batch)
{
    for (const Press& p : batch) {
        if (p.kind == Press::joystick) {
            press({p.button});
        } else if (p.kind == Press::key) {
            press_key(key_for(p.button));
        } else {
            SDL_Event event = {};
            event.type = SDL_JOYBUTTONUP;
            event.jbutton.button = GP2X_BUTTON_B;
            SDL_PushEvent(&event);
        }
    }
}

int Soak::weighted(std::initializer_list<int> weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    int r = pick(total);
    int index = 0;
    for (int w : weights) {
        if (r < w)
            return index;
        r -= w;
        index++;
    }
    return index - 1;
}

// A press of the button, now and then as its desktop key.
Press Soak::random_press(int button)
{
    if (has_key(button) && chance(0.15)) {
        seen.keys++;
        return {Press::key, button};
    }
    return {Press::joystick, button};
}

// Any button of the console, an unmapped key, or a release.
Press Soak::noise_press()
{
    int kind = weighted({85, 8, 7});
    if (kind == 1)
        return {Press::key, GP2X_BUTTON_NONE};
    if (kind == 2)
        return {Press::release, GP2X_BUTTON_B};
    return random_press(pick(20));
}

std::vector<Press> Soak::noise_batch(int count)
{
    std::vector<Press> batch;
    for (int i = 0; i < count; i++)
        batch.push_back(noise_press());
    return batch;
}

void Soak::note(const std::string& text)
{
    history.emplace_back(command, text);
    while (history.size() > 200)
        history.pop_front();
}

// Called whenever a reader waits: looks at what the screen shows and pushes the next batch.
void Soak::feed()
{
    std::vector<Press> batch;
    const char* where = "";
    switch (shown()) {
    case Shown::title:
        where = "title";
        batch = title_batch();
        break;
    case Shown::board:
        where = player == 1 ? "white" : "black";
        batch = turn_batch();
        letter.take(batch);
        break;
    case Shown::main_menu:
        where = "main menu";
        check_screen_and_settings("in the main menu");
        // The first START after a computer's game has ended opens the menu on New Game.
        if (last_shown == Shown::board && new_game_offered) {
            if (menu_position != 2)
                throw Failure("after the end of the game the menu opens on entry " +
                              std::to_string(menu_position) + ", not New Game");
            new_game_offered = false;
        }
        batch = main_menu_batch();
        break;
    case Shown::config_menu:
        where = "config menu";
        check_screen_and_settings("in the configuration menu");
        batch = config_batch();
        break;
    case Shown::other:
        throw Failure("a reader waits while the screen shows " + picture_at(1, 1) +
                      ", neither the title, the board nor a menu");
    }
    if (batch.empty())
        throw Failure("the soak made an empty batch");
    last_shown = shown();
    note(std::string(where) + " (menu_position " + std::to_string(menu_position) + "): pushed " +
         describe(batch));
    flips_at_push = flips;
    push(batch);
}

std::vector<Press> Soak::title_batch()
{
    // A few batches that end on another button first: the title must go on waiting.
    if (title_noise > 0) {
        title_noise--;
        std::vector<Press> batch = {random_press(GP2X_BUTTON_START)};
        int last;
        do
            last = pick(20);
        while (last == GP2X_BUTTON_START);
        batch.push_back({Press::joystick, last});
        return batch;
    }
    return {random_press(GP2X_BUTTON_START)};
}

// One step of the cursor towards (x, y), the short way round the board's edges.
int Soak::direction_to(int x, int y)
{
    int dx = x - cursor_x, dy = y - cursor_y;
    if (dx > 4)
        dx -= 8;
    if (dx < -4)
        dx += 8;
    if (dy > 4)
        dy -= 8;
    if (dy < -4)
        dy += 8;
    bool across = dx != 0 && (dy == 0 || chance(0.5));
    if (across)
        return dx > 0 ? GP2X_BUTTON_RIGHT : GP2X_BUTTON_LEFT;
    return dy > 0 ? GP2X_BUTTON_DOWN : GP2X_BUTTON_UP;
}

void Soak::make_plan()
{
    if (moved_k == 1 && chance(0.85)) {
        plan_stage = 2;
        return;
    }
    std::vector<Try> tries = tries_on(field, player);
    if (tries.empty()) {
        // Nothing of this side can move, so its turn can never end: a new game or an old one.
        wanted_entry = chance(0.5) ? 2 : 4;
        plan_stage = 3;
        return;
    }
    std::vector<Try> captures;
    for (const Try& t : tries)
        if (t.capture)
            captures.push_back(t);
    // Captures first, and the men furthest forward, so that the board thins out and kings come.
    std::vector<Try> furthest;
    int best = 0;
    for (const Try& t : tries) {
        int code = field[t.unit_x][t.unit_y];
        if (code != WHITE_MAN && code != BLACK_MAN)
            continue;
        int progress = player == 1 ? t.target_y : 9 - t.target_y;
        if (progress > best)
            furthest.clear(), best = progress;
        if (progress == best)
            furthest.push_back(t);
    }
    if (!captures.empty() && chance(0.8))
        plan = captures[pick(int(captures.size()))];
    else if (!furthest.empty() && chance(0.6))
        plan = furthest[pick(int(furthest.size()))];
    else
        plan = tries[pick(int(tries.size()))];
    // Now and then a target or a unit that the rules must refuse.
    if (chance(0.08))
        plan.target_x = 1 + pick(8), plan.target_y = 1 + pick(8);
    if (chance(0.04))
        plan.unit_x = 1 + pick(8), plan.unit_y = 1 + pick(8);
    plan_stage = 0;
}

std::vector<Press> Soak::turn_batch()
{
    int kind = weighted({3, 10, 87});
    if (kind == 0 || wanted_entry)
        return {random_press(GP2X_BUTTON_START)};
    if (kind == 1)
        return noise_batch(1 + pick(4));
    if (plan_stage == 3)
        make_plan();
    if (wanted_entry)
        return {random_press(GP2X_BUTTON_START)};
    int button;
    if (plan_stage == 0 && (cursor_x != plan.unit_x || cursor_y != plan.unit_y)) {
        button = direction_to(plan.unit_x, plan.unit_y);
    } else if (plan_stage == 0) {
        button = GP2X_BUTTON_CLICK;
        plan_stage = 1;
    } else if (plan_stage == 1 && (cursor_x != plan.target_x || cursor_y != plan.target_y)) {
        button = direction_to(plan.target_x, plan.target_y);
    } else if (plan_stage == 1) {
        button = GP2X_BUTTON_B;
        plan_stage = 2;
    } else {
        button = GP2X_BUTTON_Y;
        plan_stage = 3;
    }
    std::vector<Press> batch;
    // Lettered presses before the last one of a batch are lost; unlettered ones are forgotten.
    if (chance(0.1))
        batch = noise_batch(1 + pick(2));
    batch.push_back(random_press(button));
    return batch;
}

// Presses that take a menu's selection from one entry to another, with harmless presses mixed
// in, and sometimes a confirm; *confirms tells whether they end on one.
std::vector<Press> Soak::menu_moves(int from, int to, int entries, bool* confirms)
{
    std::vector<Press> batch;
    int steps = to - from;
    // The selection is wrapped only after a batch: a detour past either end would land elsewhere.
    if (chance(0.2) && from >= 1 && from <= entries && to > 1 && to < entries) {
        batch.push_back(random_press(GP2X_BUTTON_DOWN));
        batch.push_back(random_press(GP2X_BUTTON_UP));
    }
    for (int i = 0; i < std::abs(steps); i++) {
        if (chance(0.1)) {
            int harmless[] = {GP2X_BUTTON_A, GP2X_BUTTON_X, GP2X_BUTTON_SELECT, GP2X_BUTTON_LEFT,
                              GP2X_BUTTON_Y, GP2X_BUTTON_L, GP2X_BUTTON_NONE};
            batch.push_back(random_press(harmless[pick(7)]));
        }
        batch.push_back(random_press(steps > 0 ? GP2X_BUTTON_DOWN : GP2X_BUTTON_UP));
    }
    if (chance(0.05))
        batch.push_back({Press::release, GP2X_BUTTON_B});
    *confirms = batch.empty() || chance(0.85);
    if (*confirms) {
        int confirm[] = {GP2X_BUTTON_START, GP2X_BUTTON_B, GP2X_BUTTON_CLICK};
        batch.push_back(random_press(confirm[pick(3)]));
    } else if (chance(0.3)) {
        batch.push_back(random_press(GP2X_BUTTON_A));
    }
    return batch;
}

// Moves the selection through a batch as input_menu does: the entry a confirm picks, or 0.
int confirmed_entry(int position, const std::vector<Press>& batch, int entries)
{
    for (const Press& press : batch) {
        int button = seen_button(press);
        if (button == GP2X_BUTTON_UP)
            position--;
        else if (button == GP2X_BUTTON_DOWN)
            position++;
        else if (button >= 0 && is_confirm(button))
            return position <= 0 ? entries : position > entries ? 1 : position;
    }
    return 0;
}

std::vector<Press> Soak::main_menu_batch()
{
    int target = wanted_entry ? wanted_entry : 1 + weighted({40, 2, 16, 14, 28});
    bool confirms;
    std::vector<Press> batch = menu_moves(menu_position, target, 6, &confirms);
    int entry = confirmed_entry(menu_position, batch, 6);
    if (entry == 6)
        throw Failure("the soak was about to confirm Exit Game: " + describe(batch));
    if (!entry)
        return batch;
    if (entry != target)
        throw Failure("the soak aimed at entry " + std::to_string(target) + " but confirms " +
                      std::to_string(entry));
    wanted_entry = 0;
    seen.menus++;
    static const char* const lines[] = {"",
                                        "Menu: Return to Game",
                                        "Menu: New Game",
                                        "Menu: Save Game: OK!",
                                        "Menu: Load Game: ",
                                        "Menu: Config"};
    if (entry == 4 && chance(0.5))
        write_sparse_game();
    std::string line = lines[entry];
    if (entry == 4)
        line += has_saved ? "OK!" : "Failed!";
    expected_lines.push_back(line);
    if (entry == 5) {
        seen.configs++;
        return batch;
    }
    // Presses after the confirm stay queued for the turn handler: moves and harmless buttons.
    if (chance(0.1)) {
        std::vector<Press> tail;
        int buttons[] = {GP2X_BUTTON_UP, GP2X_BUTTON_DOWN, GP2X_BUTTON_A, GP2X_BUTTON_LEFT};
        for (int i = 1 + pick(2); i > 0; i--)
            tail.push_back(random_press(buttons[pick(4)]));
        carried = Letter_reading();
        carried.take(tail);
        batch.insert(batch.end(), tail.begin(), tail.end());
    }
    return batch;
}

// A game of few units and some kings, put in the save file as a saved game would be: loading it
// brings the kings' long moves and captures into play much sooner than crowning does.
void Soak::write_sparse_game()
{
    Position game = take_position();
    do {
        std::memset(game.field, 0, sizeof game.field);
        for (int x = 1; x <= 8; x++)
            for (int y = 1; y <= 8; y++)
                if ((x + y) % 2 == 1 && chance(0.2))
                    game.field[x][y] = 1 + pick(4);
    } while (units_of(game.field, 1) == 0 || units_of(game.field, 2) == 0);
    // A side's counter falls only when its units are taken, so it never sits below units - 4.
    int white_lowest = units_of(game.field, 1) - 4, black_lowest = units_of(game.field, 2) - 4;
    int values[7] = {1 + pick(2),
                     white_lowest + pick(9 - white_lowest),
                     black_lowest + pick(9 - black_lowest),
                     pick(9),
                     pick(9),
                     0,
                     pick(2)};
    std::memcpy(game.values, values, sizeof values);
    write_file(start_directory + "/korvan.sav", save_text(game));
    last_saved = game;
    has_saved = true;
}

std::vector<Press> Soak::config_batch()
{
    int target = 1 + weighted({25, 20, 20, wanted_entry ? 200 : 35});
    bool confirms;
    std::vector<Press> batch = menu_moves(menu_position, target, 4, &confirms);
    int entry = confirmed_entry(menu_position, batch, 4);
    if (!entry)
        return batch;
    if (entry != target)
        throw Failure("the soak aimed at configuration entry " + std::to_string(target) +
                      " but confirms " + std::to_string(entry));
    switch (entry) {
    case 1:
        if (!computer_games) {
            expected_mode = 3 - expected_mode;
            expected_lines.push_back(std::string("Conf: Switch Mode to ") +
                                     (expected_mode == 2 ? "Multiplayer" : "Singleplayer"));
            break;
        }
        // A computer game goes round the levels (1 to 5 on the desktop) and two players.
        if (expected_mode == 2)
            expected_mode = 1, expected_level = 1;
        else if (expected_level < most_computer_level())
            expected_level++;
        else
            expected_mode = 2;
        seen.levels++;
        expected_lines.push_back(std::string("Conf: Switch Mode to ") +
                                 (expected_mode == 2
                                      ? "Multiplayer"
                                      : "Singleplayer " + std::to_string(expected_level)));
        break;
    case 2:
        // The display must answer for the new mode too when it was full-screen.
        toggle_answer = chance(0.8) ? 1 : 0;
        expected_lines.push_back(std::string("Conf: Switch Resolution to ") +
                                 (expected_width == 320 ? "800 * 600" : "320 * 240"));
        expected_width = expected_width == 320 ? 800 : 320;
        if (expected_fullscreen == 1 && toggle_answer != 1)
            expected_fullscreen = 0;
        seen.resolutions++;
        break;
    case 3:
        toggle_answer = chance(0.75) ? 1 : 0;
        expected_lines.push_back(std::string("Conf: Switch Fullscreen ") +
                                 (expected_fullscreen == 0 ? "On" : "Off"));
        if (toggle_answer == 1)
            expected_fullscreen = 1 - expected_fullscreen;
        break;
    case 4: expected_lines.push_back("Conf: Exit"); break;
    }
    // Presses after the confirm go to the menu shown next: moves only, never a confirm.
    if (chance(0.1))
        batch.push_back(random_press(chance(0.5) ? GP2X_BUTTON_UP : GP2X_BUTTON_DOWN));
    return batch;
}

} // namespace soak
