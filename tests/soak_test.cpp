// soak_test.cpp: long random play through the real readers. After every command the board, the
// turn state, the screen, the log and the save file must still keep the game's promises.
// KORVAN_SOAK_COMMANDS sets the number of commands, KORVAN_SOAK_SEED the seed.
#include "harness.h"
#include "reader_wait.h"
#include "rules_model.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fcntl.h>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "computer.h"
#include "game.h"
#include "history.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "save.h"
#include "settings.h"
#include "menus.h"

namespace {

// One event of a batch: a joystick press, a desktop key, or a release that no reader counts.
struct Press {
    enum Kind { joystick, key, release } kind;
    int button; // a key's button: the one it stands for, GP2X_BUTTON_NONE for an unmapped key
};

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
    switch (button) {
    case GP2X_BUTTON_UP: return 'u';
    case GP2X_BUTTON_LEFT: return 'l';
    case GP2X_BUTTON_DOWN: return 'd';
    case GP2X_BUTTON_RIGHT: return 'r';
    case GP2X_BUTTON_START: return 'e';
    case GP2X_BUTTON_B: return 'm';
    case GP2X_BUTTON_Y: return 'n';
    case GP2X_BUTTON_CLICK: return 'c';
    // Take back and hint, in computer games only.
    case GP2X_BUTTON_L: return computer_level > 0 ? 't' : 0;
    case GP2X_BUTTON_R: return computer_level > 0 ? 'h' : 0;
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

// What input_gp2x has made of the presses so far in one call: the letter and the pending flag.
struct Letter_reading {
    char letter = 0;
    bool pending = false;
    void take(const std::vector<Press>& batch)
    {
        for (const Press& p : batch) {
            int button = seen_button(p);
            if (button < 0)
                continue;
            char l = letter_of(button);
            if (l)
                letter = l;
            pending = l != 0;
        }
    }
};

// Everything of a game that the save file holds, and what it does not: cursor and chosen unit.
struct Position {
    int field[9][9];
    int values[7]; // player, player_white, player_black, moved_x, moved_y, moved_k, beat_k
    int cursor_x, cursor_y, unit_x, unit_y;
};

Position take_position()
{
    Position p;
    std::memcpy(p.field, field, sizeof field);
    int values[7] = {player, player_white, player_black, moved_x, moved_y, moved_k, beat_k};
    std::memcpy(p.values, values, sizeof values);
    p.cursor_x = cursor_x, p.cursor_y = cursor_y, p.unit_x = unit_x, p.unit_y = unit_y;
    return p;
}

bool same_game(const Position& a, const Position& b)
{
    return !std::memcmp(a.field, b.field, sizeof a.field) &&
           !std::memcmp(a.values, b.values, sizeof a.values);
}

std::string save_text(const Position& p)
{
    std::string text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text += char('0' + p.field[x][y]);
        text += '\n';
    }
    for (int value : p.values)
        text += std::to_string(value);
    return text;
}

std::string describe(const Position& p)
{
    std::ostringstream text;
    text << save_text(p) << "\n(player, white, black, moved x, y, k, beat: as above) cursor ("
         << p.cursor_x << "," << p.cursor_y << ") unit (" << p.unit_x << "," << p.unit_y << ")";
    return text.str();
}

enum class Shown { title, board, main_menu, config_menu, other };

Shown shown()
{
    std::string name = picture_at(1, 1);
    if (name == "title.png")
        return Shown::title;
    if (name == "background.png")
        return Shown::board;
    if (name == "menu.png")
        return Shown::main_menu;
    if (name == "config.png")
        return Shown::config_menu;
    return Shown::other;
}

std::string square_picture(int code, int x, int y)
{
    if ((x + y) % 2 == 0)
        return "white.png";
    return code == 0 ? "black.png" : "unit_" + std::to_string(code) + ".png";
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Soak {
public:
    // computer_games: the computer plays black in single-player mode, its level going round
    // 1, 2, 3 with each new game.
    Soak(unsigned seed, long commands, const std::string& start_directory,
         bool computer_games = false)
        : random(seed), seed(seed), commands(commands), start_directory(start_directory),
          computer_games(computer_games)
    {
    }

    void run();

private:
    std::mt19937 random;
    unsigned seed;
    long commands;
    std::string start_directory;
    bool computer_games;
    long command = 0;

    // The move the computer's log line names in the command just checked.
    bool computer_moved = false;
    Try computer_move = {};

    // What the game was told: the lines the menus must log, in order, and the settings.
    std::deque<std::string> expected_lines;
    int expected_mode = 1, expected_width = 320, expected_fullscreen = 0;
    Letter_reading letter;  // the turn handler's reading of this command's presses
    Letter_reading carried; // presses left queued for the next command's reader
    int flips_at_push = 0;
    int title_noise = 2;

    // The random player's plan: choose a unit, move it to a target, end the turn.
    int plan_stage = 3;
    Try plan = {};
    int wanted_entry = 0; // a main-menu entry the player needs, such as a new game when stuck

    bool has_saved = false;
    Position last_saved = {};

    // A computer game's aids as the player must find them: its level, the starts of white's
    // turns to take back to, the marks on the board, the winner's banner and the menu's offer
    // of a new game after it.
    int expected_level = 0;
    std::vector<Position> white_turns;
    bool turn_kept = false;
    bool taken_back = false, hinted = false; // what the log said in the command just checked
    Try hint = {};
    int reachable_x = 0, reachable_y = 0; // the chosen unit whose targets are marked
    int computer_marks[9][9] = {};        // 1 the square the computer left, 2 a unit it took
    int expected_winner = 0;
    bool new_game_offered = false;
    Shown last_shown = Shown::title;

    int log_file = -1, saved_stdout = -1;
    FILE* log_reader = nullptr;
    std::deque<std::pair<long, std::string>> history;

    struct {
        long captures = 0, king_captures = 0, kings = 0, menus = 0, saves = 0, loads = 0,
             new_games = 0, configs = 0, resolutions = 0, two_player_commands = 0,
             large_commands = 0, keys = 0, computer_moves = 0, computer_wins = 0,
             computer_losses = 0, take_backs = 0, hints = 0, levels = 0;
    } seen;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
    int weighted(std::initializer_list<int> weights);
    Press random_press(int button);
    Press noise_press();
    std::vector<Press> noise_batch(int count);

    void note(const std::string& text);
    void feed();
    std::vector<Press> title_batch();
    std::vector<Press> turn_batch();
    std::vector<Press> main_menu_batch();
    std::vector<Press> config_batch();
    std::vector<Press> menu_moves(int from, int to, int entries, bool* confirms);
    int direction_to(int x, int y);
    void make_plan();
    void write_sparse_game();

    std::vector<std::string> new_log_lines();
    void check_command(const Position& before, bool turn_command, bool computer_command);
    void check_turn_command(const Position& before, const Position& after, bool turn_command,
                            bool computer_command,
                            const std::vector<std::pair<int, int>>& captured);
    void check_screen_shows_board();
    void check_screen_and_settings(const char* when);
    void check_computer_turn(const Position& before, const Position& after,
                             const std::vector<std::pair<int, int>>& captured);
    void check_take_back(const Position& before, const Position& after);
    void check_hint(const Position& before, const Position& after);
    void forget_aids();
    void check_save_round_trip();
    std::string report(const std::string& failure);
};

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
        // A computer game goes round level 1, 2, 3 and two players.
        if (expected_mode == 2)
            expected_mode = 1, expected_level = 1;
        else if (expected_level < 3)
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

// What a menu shows: its picture, its arrow on the selected entry once drawn, and the values.
void Soak::check_screen_and_settings(const char* when)
{
    if (!screen || screen->w != expected_width)
        throw Failure(std::string("the screen is not ") + std::to_string(expected_width) +
                      " pixels wide " + when);
    bool drawn = flips != flips_at_push; // a pass was drawn since the last batch
    if (shown() == Shown::main_menu) {
        int arrows[6][2] = {{menu_arrow_1_x, menu_arrow_1_y}, {menu_arrow_2_x, menu_arrow_2_y},
                            {menu_arrow_3_x, menu_arrow_3_y}, {menu_arrow_4_x, menu_arrow_4_y},
                            {menu_arrow_5_x, menu_arrow_5_y}, {menu_arrow_6_x, menu_arrow_6_y}};
        int shown_at = 0, count = 0;
        for (int i = 0; i < 6; i++)
            if (shows(arrows[i][0] + 1, arrows[i][1] + 1, "arrow.png"))
                shown_at = i + 1, count++;
        if (count != 1)
            throw Failure("the main menu shows " + std::to_string(count) + " arrows " + when);
        if (drawn && shown_at != menu_position)
            throw Failure("the main menu's arrow is on entry " + std::to_string(shown_at) +
                          ", menu_position is " + std::to_string(menu_position));
        return;
    }
    int arrows[4][2] = {{config_arrow_x_mode, config_arrow_y_mode},
                        {config_arrow_x_resolution, config_arrow_y_resolution},
                        {config_arrow_x_fullscreen, config_arrow_y_fullscreen},
                        {config_arrow_x_exit, config_arrow_y_exit}};
    int shown_at = 0, count = 0;
    for (int i = 0; i < 4; i++)
        if (shows(arrows[i][0] + 1, arrows[i][1] + 1, "arrow.png"))
            shown_at = i + 1, count++;
    if (count != 1 || (drawn && shown_at != menu_position))
        throw Failure("the configuration menu shows its arrow on entry " +
                      std::to_string(shown_at) + " (" + std::to_string(count) +
                      " arrows), menu_position is " + std::to_string(menu_position));
    std::string mode_picture = expected_mode == 2 ? "multiplayer.png"
                               : computer_games
                                   ? "level_" + std::to_string(expected_level) + ".png"
                                   : "singleplayer.png";
    struct {
        int x, y;
        std::string picture;
    } values[] = {
        {config_text_player_x, config_text_player_y, mode_picture},
        {config_text_resolution_info_x, config_text_resolution_info_y,
         expected_width == 320 ? "320x240.png" : "800x600.png"},
        {config_text_fullscreen_info_x, config_text_fullscreen_info_y,
         expected_fullscreen ? "on.png" : "off.png"},
        {config_text_mode_x, config_text_mode_y, "mode.png"},
        {config_text_resolution_x, config_text_resolution_y, "resolution.png"},
        {config_text_fullscreen_x, config_text_fullscreen_y, "fullscreen.png"},
        {config_text_exit_x, config_text_exit_y, "exit.png"},
    };
    for (const auto& v : values)
        if (!shows(v.x + 1, v.y + 1, v.picture))
            throw Failure("the configuration menu shows " + picture_at(v.x + 1, v.y + 1) +
                          " where " + v.picture + " belongs " + when);
    if (mode != expected_mode || screen_width != expected_width ||
        fullscreen != expected_fullscreen || computer_level != expected_level)
        throw Failure("mode " + std::to_string(mode) + ", level " +
                      std::to_string(computer_level) + ", width " + std::to_string(screen_width) +
                      ", full-screen " + std::to_string(fullscreen) +
                      " differ from the settings chosen");
}

std::vector<std::string> Soak::new_log_lines()
{
    fflush(stdout);
    std::vector<std::string> lines;
    char line[512];
    while (fgets(line, sizeof line, log_reader)) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        lines.push_back(text);
    }
    clearerr(log_reader);
    return lines;
}

void Soak::check_command(const Position& before, bool turn_command, bool computer_command)
{
    Position after = take_position();
    std::vector<std::string> lines = new_log_lines();
    for (const std::string& line : lines)
        note("log: " + line);
    note("status line: " + std::string(status_line));

    // The board itself: every unit on a black square, nothing off the board, known codes only.
    for (int x = 0; x <= 8; x++)
        for (int y = 0; y <= 8; y++) {
            int code = field[x][y];
            if ((x == 0 || y == 0) && code != 0)
                throw Failure("square (" + std::to_string(x) + "," + std::to_string(y) +
                              ") off the board holds " + std::to_string(code));
            if (code < 0 || code > 4)
                throw Failure("a square holds code " + std::to_string(code));
            if (code != 0 && (x + y) % 2 == 0)
                throw Failure("a unit stands on the white square (" + std::to_string(x) + "," +
                              std::to_string(y) + ")");
        }
    if (player != 1 && player != 2)
        throw Failure("player is " + std::to_string(player));
    if (!on_board(cursor_x, cursor_y))
        throw Failure("the cursor left the board");
    if (!(unit_x == 0 && unit_y == 0) && !on_board(unit_x, unit_y))
        throw Failure("the chosen unit is off the board");
    if ((moved_k != 0 && moved_k != 1) || (beat_k != 0 && beat_k != 1))
        throw Failure("moved_k or beat_k is neither 0 nor 1");
    if (menu_position < 1 || menu_position > 6)
        throw Failure("menu_position is " + std::to_string(menu_position) +
                      " after the menu closed");
    if (mode != expected_mode || screen_width != expected_width ||
        fullscreen != expected_fullscreen || computer_level != expected_level)
        throw Failure("mode, level, width or full-screen differ from the settings chosen");

    // The log: the menu lines that the presses asked for, then nothing but captures.
    std::vector<std::pair<int, int>> white_captures, black_captures; // capturing unit's square
    std::vector<std::pair<int, int>> captured;
    std::string menu_closed;
    computer_moved = false;
    taken_back = hinted = false;
    for (const std::string& line : lines) {
        int ux, uy, cx, cy;
        char side[8], other[8];
        if (turn_command && letter.letter == 't' && line == "Game: Take back") {
            if (taken_back)
                throw Failure("a second take-back line");
            taken_back = true;
            continue;
        }
        if (turn_command && letter.letter == 'h' &&
            sscanf(line.c_str(), "Hint: [%d,%d] to [%d,%d]", &ux, &uy, &cx, &cy) == 4) {
            if (hinted || line != "Hint: [" + std::to_string(ux) + "," + std::to_string(uy) +
                                      "] to [" + std::to_string(cx) + "," + std::to_string(cy) +
                                      "]")
                throw Failure("a hint's line out of form or a second one: " + line);
            hinted = true;
            hint = {ux, uy, cx, cy, false};
            continue;
        }
        if (computer_command && computer_level > 0 &&
            sscanf(line.c_str(), "Computer: [%d,%d] to [%d,%d]", &ux, &uy, &cx, &cy) == 4) {
            if (computer_moved || line != "Computer: [" + std::to_string(ux) + "," +
                                              std::to_string(uy) + "] to [" +
                                              std::to_string(cx) + "," + std::to_string(cy) + "]")
                throw Failure("a computer's line out of form or a second one: " + line);
            computer_moved = true;
            computer_move = {ux, uy, cx, cy, false};
            continue;
        }
        if (sscanf(line.c_str(), "Game: %5s [%d,%d] beats %5s [%d,%d]!", side, &ux, &uy, other, &cx,
                   &cy) == 6) {
            bool white = !strcmp(side, "White") && !strcmp(other, "Black");
            bool black = !strcmp(side, "Black") && !strcmp(other, "White");
            if (!(white || black) || line != std::string("Game: ") + side + " [" +
                                                 std::to_string(ux) + "," + std::to_string(uy) +
                                                 "] beats " + other + " [" + std::to_string(cx) +
                                                 "," + std::to_string(cy) + "]!")
                throw Failure("a capture line out of form: " + line);
            (white ? white_captures : black_captures).push_back({ux, uy});
            if (on_board(ux, uy) &&
                (before.field[ux][uy] == WHITE_KING || before.field[ux][uy] == BLACK_KING))
                seen.king_captures++;
            captured.push_back({cx, cy});
            if (!on_board(cx, cy) || !owns(white ? 2 : 1, before.field[cx][cy]) ||
                field[cx][cy] != 0)
                throw Failure(
                    "the capture line names a square that held no enemy or still holds one: " +
                    line);
            seen.captures++;
            continue;
        }
        if (expected_lines.empty() || line != expected_lines.front())
            throw Failure(
                "the log says \"" + line + "\" where the presses asked for \"" +
                (expected_lines.empty() ? std::string("nothing") : expected_lines.front()) + "\"");
        expected_lines.pop_front();
        if (line.rfind("Menu: Return", 0) == 0 || line.rfind("Menu: New", 0) == 0 ||
            line.rfind("Menu: Save", 0) == 0 || line.rfind("Menu: Load", 0) == 0)
            menu_closed = line;
    }
    if (!expected_lines.empty())
        throw Failure("the log never said \"" + expected_lines.front() + "\"");
    if (!captured.empty() && !turn_command && !(computer_command && computer_moved))
        throw Failure("a capture outside a turn command");

    // What the menu's closing entry promises about the game.
    if (menu_closed == "Menu: New Game" || menu_closed == "Menu: Load Game: OK!")
        forget_aids();
    if (menu_closed == "Menu: New Game") {
        seen.new_games++;
        // A new game keeps the last move's square and the capture flag: the save shows them.
        Position expected = before;
        starting_board(expected.field);
        expected.values[0] = 1, expected.values[1] = 8, expected.values[2] = 8,
        expected.values[5] = 0;
        if (!same_game(after, expected) || cursor_x != 1 || cursor_y != 1)
            throw Failure("New Game did not set up the starting position");
        if (unit_x != before.unit_x || unit_y != before.unit_y)
            throw Failure("New Game changed the chosen unit");
    } else if (menu_closed == "Menu: Load Game: OK!") {
        seen.loads++;
        if (!same_game(after, last_saved))
            throw Failure("Load Game did not give back the game saved last:\n" +
                          describe(last_saved));
        if (cursor_x != before.cursor_x || cursor_y != before.cursor_y || unit_x != before.unit_x ||
            unit_y != before.unit_y)
            throw Failure("Load Game moved the cursor or the chosen unit");
    } else if (!menu_closed.empty()) {
        if (menu_closed == "Menu: Save Game: OK!") {
            seen.saves++;
            std::string bytes = file_bytes(start_directory + "/korvan.sav");
            if (bytes != save_text(before))
                throw Failure("the save file holds\n" + bytes + "\ninstead of\n" +
                              save_text(before));
            last_saved = before;
            has_saved = true;
        }
        if (!same_game(after, before) || cursor_x != before.cursor_x ||
            cursor_y != before.cursor_y || unit_x != before.unit_x || unit_y != before.unit_y)
            throw Failure(menu_closed + " changed the game");
    }

    // No side ever gains a unit; it loses exactly those that the capture lines name.
    if (!taken_back && (menu_closed.empty() || menu_closed == "Menu: Return to Game" ||
                        menu_closed.rfind("Menu: Save", 0) == 0)) {
        int white_lost = units_of(before.field, 1) - units_of(after.field, 1);
        int black_lost = units_of(before.field, 2) - units_of(after.field, 2);
        if (white_lost != int(black_captures.size()) || black_lost != int(white_captures.size()))
            throw Failure("white lost " + std::to_string(white_lost) + " and black " +
                          std::to_string(black_lost) + " units, the log names " +
                          std::to_string(black_captures.size()) + " and " +
                          std::to_string(white_captures.size()) + " captures");
        // A man's capture lowers the other side's counter; a king's leaves it.
        int white_by_men = 0, black_by_men = 0;
        for (auto c : white_captures)
            white_by_men += before.field[c.first][c.second] == WHITE_MAN;
        for (auto c : black_captures)
            black_by_men += before.field[c.first][c.second] == BLACK_MAN;
        if (player_black != before.values[2] - white_by_men ||
            player_white != before.values[1] - black_by_men)
            throw Failure("the side counters do not follow the men's captures");
        int kings_before = 0, kings_after = 0;
        for (int x = 1; x <= 8; x++)
            for (int y = 1; y <= 8; y++) {
                kings_before +=
                    before.field[x][y] == WHITE_KING || before.field[x][y] == BLACK_KING;
                kings_after += field[x][y] == WHITE_KING || field[x][y] == BLACK_KING;
            }
        if (kings_after > kings_before)
            seen.kings += kings_after - kings_before;
    }
    check_turn_command(before, after, turn_command, computer_command, captured);
    check_screen_shows_board();
}

// What the command letter that the presses make does to the turn, and the computer's turn.
void Soak::check_turn_command(const Position& before, const Position& after, bool turn_command,
                              bool computer_command,
                              const std::vector<std::pair<int, int>>& captured)
{
    if (computer_command && computer_level > 0) {
        check_computer_turn(before, after, captured);
    } else if (computer_command) {
        Position expected = before;
        expected.values[0] = 1;
        if (player != 1 || std::string(status_line) != "Computer Player not supported!" ||
            !same_game(after, expected))
            throw Failure("the computer's turn did more than give the turn back to white");
    } else if (turn_command && letter.letter != 'e') {
        int side = before.values[0];
        char l = letter.letter;
        if (!letter.pending)
            throw Failure("the turn handler returned on a batch that ended without a command");
        bool board_changed = std::memcmp(before.field, after.field, sizeof field) != 0;
        if (std::strchr("udlr", l)) {
            int x = before.cursor_x, y = before.cursor_y;
            if (l == 'l')
                x = x > 1 ? x - 1 : 8;
            if (l == 'r')
                x = x > 7 ? 1 : x + 1;
            if (l == 'u')
                y = y > 1 ? y - 1 : 8;
            if (l == 'd')
                y = y > 7 ? 1 : y + 1;
            if (cursor_x != x || cursor_y != y || !same_game(after, before))
                throw Failure(std::string("the cursor command '") + l +
                              "' did not move the cursor one square");
        } else if (l == 'c') {
            int code = before.field[before.cursor_x][before.cursor_y];
            bool chose = owns(side, code);
            if (!same_game(after, before) ||
                (chose && (unit_x != cursor_x || unit_y != cursor_y)) ||
                (!chose && (unit_x != before.unit_x || unit_y != before.unit_y)))
                throw Failure("the choose command chose the wrong unit");
            const char* message = chose       ? "Choosed unit!"
                                  : code == 0 ? "On this place is no unit!"
                                              : "This unit belongs to your enemy!";
            if (std::string(status_line) != message)
                throw Failure(std::string("the choose command shows \"") + status_line + "\"");
            // White's choice in a computer game marks the unit's targets, none once it has moved.
            if (chose && side == 1 && computer_games) {
                bool marked = before.values[5] == 0;
                reachable_x = marked ? cursor_x : 0;
                reachable_y = marked ? cursor_y : 0;
            }
        } else if (l == 'n') {
            bool ends = before.values[5] == 1;
            if (ends &&
                (player == side || moved_k != 0 || unit_x != 0 || unit_y != 0 || beat_k != 0))
                throw Failure("the end of the turn did not hand over and clear the turn");
            if (!ends && (player != side || std::string(status_line) != "First move a unit!"))
                throw Failure("a turn ended without a move");
            if (board_changed)
                throw Failure("the end of the turn changed the board");
            if (ends && side == 1)
                reachable_x = reachable_y = 0, turn_kept = false;
        } else if (l == 'm') {
            if (board_changed) {
                if (before.values[5] != 0 || moved_k != 1 || unit_x != cursor_x ||
                    unit_y != cursor_y || moved_x != cursor_x || moved_y != cursor_y ||
                    !owns(side, field[cursor_x][cursor_y]) ||
                    after.field[before.unit_x][before.unit_y] != 0 || player != side)
                    throw Failure("a move left the turn state wrong");
            } else if (!same_game(after, before) || unit_x != before.unit_x ||
                       unit_y != before.unit_y) {
                throw Failure("a refused move changed the turn state");
            }
            // White's move takes every mark away.
            if (board_changed && side == 1) {
                reachable_x = reachable_y = 0;
                std::memset(computer_marks, 0, sizeof computer_marks);
            }
        } else if (l == 't' || l == 'h') {
            if (side != 1 || !computer_games) {
                if (!same_game(after, before) || taken_back || hinted)
                    throw Failure("take-back or hint outside white's turn in a computer game");
            } else if (l == 't') {
                check_take_back(before, after);
            } else {
                check_hint(before, after);
            }
        }
    }
    if ((taken_back && letter.letter != 't') || (hinted && letter.letter != 'h'))
        throw Failure("a take-back or hint line without its command");
}

// A take-back goes to the start of this turn when white has moved in it, otherwise to the
// start of white's turn before, as the soak kept them; with neither it changes nothing.
void Soak::check_take_back(const Position& before, const Position& after)
{
    const Position* target = nullptr;
    if (!white_turns.empty()) {
        if (before.values[5] == 1 && !same_game(before, white_turns.back())) {
            target = &white_turns.back();
        } else if (white_turns.size() >= 2) {
            white_turns.pop_back();
            target = &white_turns.back();
        }
    }
    std::string status = status_line;
    if (!target) {
        if (taken_back || status != "Nothing to take back!" || !same_game(after, before) ||
            unit_x != before.unit_x || unit_y != before.unit_y)
            throw Failure("a take-back with nothing to go back to did something, or said \"" +
                          status + "\"");
        return;
    }
    if (!taken_back || status != "Taken back!")
        throw Failure("a take-back logged nothing or said \"" + status + "\"");
    if (!same_game(after, *target))
        throw Failure("the take-back did not go back to the start of the turn:\n" +
                      describe(*target));
    if (unit_x != 0 || unit_y != 0 || cursor_x != before.cursor_x || cursor_y != before.cursor_y)
        throw Failure("the take-back left a unit chosen or moved the cursor");
    seen.take_backs++;
    reachable_x = reachable_y = 0;
    std::memset(computer_marks, 0, sizeof computer_marks);
    expected_winner = 0;
    new_game_offered = false;
    plan_stage = 3;
}

// A hint before white has moved chooses a unit that can move and puts the cursor on a target
// the rules allow; without a move to give it says so and changes nothing.
void Soak::check_hint(const Position& before, const Position& after)
{
    std::string status = status_line;
    if (!same_game(after, before))
        throw Failure("the hint changed the game");
    if (before.values[5] == 1 || !has_move(before.field, 1)) {
        if (hinted || status != "No hint!" || unit_x != before.unit_x ||
            unit_y != before.unit_y || cursor_x != before.cursor_x || cursor_y != before.cursor_y)
            throw Failure("a hint with no move to give did something, or said \"" + status + "\"");
        return;
    }
    if (!hinted)
        throw Failure("white can move, but the hint logged nothing and said \"" + status + "\"");
    if (!targets_of(before.field, hint.unit_x, hint.unit_y)
             .count({hint.target_x, hint.target_y}))
        throw Failure("the hint names a move white's unit does not have");
    if (status != "Choosed unit!" || unit_x != hint.unit_x || unit_y != hint.unit_y ||
        cursor_x != hint.target_x || cursor_y != hint.target_y)
        throw Failure("the hint did not choose its unit and put the cursor on its target");
    seen.hints++;
    reachable_x = hint.unit_x, reachable_y = hint.unit_y;
    // The player follows the hint: B plays it.
    plan = hint;
    plan_stage = 1;
}

// A new game or a load: no turns to take back, no marks, no winner.
void Soak::forget_aids()
{
    white_turns.clear();
    turn_kept = false;
    reachable_x = reachable_y = 0;
    std::memset(computer_marks, 0, sizeof computer_marks);
    expected_winner = 0;
    new_game_offered = false;
}

// The computer's turn: black's move, one the rules allow, and the turn back to white; or the end
// of the game on the status line.
void Soak::check_computer_turn(const Position& before, const Position& after,
                               const std::vector<std::pair<int, int>>& captured)
{
    std::string status = status_line;
    // Its move stays marked: the square it left and each it took. The game's end names the
    // winner beside the board, and the next START offers a new game.
    std::memset(computer_marks, 0, sizeof computer_marks);
    if (computer_moved) {
        if (on_board(computer_move.unit_x, computer_move.unit_y))
            computer_marks[computer_move.unit_x][computer_move.unit_y] = 1;
        for (auto square : captured)
            computer_marks[square.first][square.second] = 2;
    }
    if (status == "White wins!" || status == "Black wins!") {
        expected_winner = status == "White wins!" ? 1 : 2;
        new_game_offered = true;
    }
    if (player != 1 || moved_k != 0 || beat_k != 0 || unit_x != 0 || unit_y != 0)
        throw Failure("the computer's turn did not hand over to white and clear the turn");
    bool board_changed = std::memcmp(before.field, after.field, sizeof field) != 0;
    if (before.values[5] == 1) {
        // Black had moved in the loaded game: the computer only ends its turn.
        if (computer_moved || board_changed || (status != "Player 1..." && status != "Black wins!"))
            throw Failure("the computer moved again after black's move of a loaded game");
        return;
    }
    if (!computer_moved) {
        // Men's tries are exactly the men's moves; a king's may be refused for units side by side.
        if (board_changed || status != "White wins!" ||
            has_man_try(tries_on(before.field, 2), before.field))
            throw Failure("the computer gave up with a move to make, or changed the board");
        if (cursor_x != before.cursor_x || cursor_y != before.cursor_y)
            throw Failure("the computer gave up and moved the cursor");
        seen.computer_losses++;
        return;
    }
    seen.computer_moves++;
    const Try& m = computer_move;
    bool listed = false;
    for (const Try& t : tries_on(before.field, 2))
        listed |= t.unit_x == m.unit_x && t.unit_y == m.unit_y && t.target_x == m.target_x &&
                  t.target_y == m.target_y;
    if (!listed)
        throw Failure("the computer played a move black's units do not have");
    if (!owns(2, after.field[m.target_x][m.target_y]) || after.field[m.unit_x][m.unit_y] != 0 ||
        cursor_x != m.target_x || cursor_y != m.target_y || moved_x != m.target_x ||
        moved_y != m.target_y)
        throw Failure("the board or the cursor does not show the move the computer logged");
    std::vector<Try> white_tries = tries_on(after.field, 1);
    if (white_tries.empty() && status != "Black wins!")
        throw Failure("white has no move left but the status line says \"" + status + "\"");
    if (has_man_try(white_tries, after.field) && status != "Player 1...")
        throw Failure("white has a move but the status line says \"" + status + "\"");
    if (status != "Player 1..." && status != "Black wins!")
        throw Failure("the computer's turn ends with \"" + status + "\"");
    seen.computer_wins += status == "Black wins!";
}

// The screen shows the board as it stands, but for the cursor and the chosen unit's mark, with
// the marks and the banner of a computer game; the working directory stays the layout's picture
// directory, whatever was switched.
void Soak::check_screen_shows_board()
{
    if (shown() != Shown::board)
        throw Failure("after a command the screen shows " + picture_at(1, 1) + ", not the board");
    if (screen->w != expected_width)
        throw Failure("the screen has the wrong width");
    std::map<std::pair<int, int>, bool> targets;
    if (reachable_x)
        targets = targets_of(field, reachable_x, reachable_y);
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            if ((x == cursor_x && y == cursor_y) || (x == unit_x && y == unit_y))
                continue;
            std::string picture = square_picture(field[x][y], x, y);
            auto target = targets.find({x, y});
            if (target != targets.end())
                picture = target->second ? "mark_capture.png" : "mark_step.png";
            else if (computer_marks[x][y])
                picture = computer_marks[x][y] == 1 ? "mark_left.png" : "mark_taken.png";
            if (picture_on_square(x, y) != picture)
                throw Failure("square (" + std::to_string(x) + "," + std::to_string(y) +
                              ") shows " + picture_on_square(x, y) + " instead of " + picture);
        }

    std::string banner = expected_winner == 0   ? "background.png"
                         : expected_winner == 1 ? "white_wins.png"
                                                : "black_wins.png";
    if (!shows(banner_x + 1, banner_y + 1, banner) ||
        !shows(banner_x + banner_w - 2, banner_y + banner_h - 2, banner))
        throw Failure("beside the board the screen shows " + picture_at(banner_x + 1, banner_y + 1) +
                      " instead of " + banner);

    char directory[4096];
    std::string expected =
        start_directory + (screen_width == 800 ? "/img/800x600" : "/img/320x240");
    if (!getcwd(directory, sizeof directory) || expected != directory)
        throw Failure(std::string("the working directory is ") + directory + ", not " + expected);
}

// Saving then loading gives back the same game, and the file holds it.
void Soak::check_save_round_trip()
{
    Position before = take_position();
    if (!save())
        throw Failure("saving failed");
    std::string bytes = file_bytes(start_directory + "/korvan.sav");
    if (bytes != save_text(before))
        throw Failure("the save file holds\n" + bytes + "\ninstead of\n" + save_text(before));
    fill_array(EMPTY);
    player = player_white = player_black = moved_x = moved_y = moved_k = beat_k = 0;
    if (!load())
        throw Failure("loading what was just saved failed");
    Position after = take_position();
    if (!same_game(after, before))
        throw Failure("save and load gave back\n" + describe(after));
    last_saved = before;
    has_saved = true;
    new_log_lines(); // the two "OK!" lines
}

std::string Soak::report(const std::string& failure)
{
    std::ostringstream text;
    text << "Soak failed at command " << command << " of " << commands << ", seed " << seed
         << " (rerun: KORVAN_SOAK_SEED=" << seed << " KORVAN_SOAK_COMMANDS=" << commands << "):\n  "
         << failure << "\nBoard and turn state now:\n"
         << describe(take_position()) << "\nmode " << mode << ", width " << screen_width
         << ", status line \"" << status_line << "\"\nThe last 20 commands:\n";
    for (const auto& entry : history)
        if (entry.first > command - 20)
            text << "  #" << entry.first << " " << entry.second << "\n";
    return text.str();
}

void Soak::run()
{
    // The game's log goes to a file of its own, read after every command.
    std::string log_path = start_directory + "/soak.log";
    fflush(stdout);
    saved_stdout = dup(1);
    log_file = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log_file, 1);
    log_reader = fopen(log_path.c_str(), "r");

    std::string failure;
    auto started = std::chrono::steady_clock::now();
    on_reader_wait = [this] { feed(); };
    // A computer game starts at level 1; the configuration menu takes it round.
    computer_level = expected_level = computer_games ? 1 : 0;
    try {
        title_and_menu();
        Position before = take_position();
        check_command(before, false, false);
        for (command = 1; command <= commands; command++) {
            before = take_position();
            bool computer_command = player != 1 && mode == 1;
            bool turn_command = !computer_command;
            // Presses left queued by the menu wait for the next reader: the computer has none.
            letter = Letter_reading();
            if (turn_command)
                std::swap(letter, carried);
            // The start of each of white's turns in a computer game, to take back to.
            if (computer_games && player == 1 && !turn_kept) {
                white_turns.push_back(before);
                if (white_turns.size() > HISTORY_TURNS)
                    white_turns.erase(white_turns.begin());
                turn_kept = true;
            }
            seen.two_player_commands += mode == 2;
            seen.large_commands += screen_width == 800;
            play_turn();
            check_command(before, turn_command, computer_command);
            if (command % 40 == 0)
                check_save_round_trip();
        }
    } catch (const Failure& f) {
        failure = report(f.what());
    }
    on_reader_wait = nullptr;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    fflush(stdout);
    dup2(saved_stdout, 1);
    close(saved_stdout);
    close(log_file);
    fclose(log_reader);
    if (!failure.empty())
        FAIL() << failure;
    printf("Soak: %ld commands in %.1f s, seed %u: %ld captures (%ld by kings), %ld crownings, %ld "
           "menus, %ld saves, "
           "%ld loads, %ld new games, %ld configurations, %ld resolution switches, %ld commands in "
           "two-player mode, %ld in 800 x 600, %ld keys\n",
           commands, seconds, seed, seen.captures, seen.king_captures, seen.kings, seen.menus,
           seen.saves, seen.loads, seen.new_games, seen.configs, seen.resolutions,
           seen.two_player_commands, seen.large_commands, seen.keys);
    if (computer_games)
        printf("Soak: the computer made %ld moves, said \"Black wins!\" %ld times and \"White "
               "wins!\" %ld times; %ld take-backs, %ld hints, %ld changes of level or mode\n",
               seen.computer_moves, seen.computer_wins, seen.computer_losses, seen.take_backs,
               seen.hints, seen.levels);
    // A run as long as the default one must have reached every corner of the game.
    const long long_run = case_count(2000);
    if (computer_games && commands >= long_run) {
        EXPECT_GT(seen.computer_moves, 0);
        EXPECT_GT(seen.computer_wins + seen.computer_losses, 0);
        EXPECT_GT(seen.take_backs, 0);
        EXPECT_GT(seen.hints, 0);
        EXPECT_GT(seen.levels, 0);
    }
    if (commands >= long_run) {
        EXPECT_GT(seen.captures, 0);
        EXPECT_GT(seen.kings, 0);
        EXPECT_GT(seen.king_captures, 0);
        EXPECT_GT(seen.saves, 0);
        EXPECT_GT(seen.loads, 0);
        EXPECT_GT(seen.new_games, 0);
        EXPECT_GT(seen.resolutions, 1);
        EXPECT_GT(seen.two_player_commands, 0);
        EXPECT_GT(seen.large_commands, 0);
    }
}

long environment_number(const char* name, long fallback)
{
    const char* text = getenv(name);
    return text && *text ? strtol(text, nullptr, 10) : fallback;
}

// Exit Game must never be confirmed: should the game end the process all the same, the run fails.
bool soak_running;

void refuse_exit()
{
    if (soak_running) {
        fprintf(stderr, "Soak: the game ended the process; Exit Game was never confirmed\n");
        _exit(1);
    }
}

} // namespace

using SoakTest = Headless;

static void soak(const std::string& start_directory, bool computer_games, long default_commands)
{
    long commands = environment_number("KORVAN_SOAK_COMMANDS", case_count(default_commands));
    unsigned seed = unsigned(environment_number("KORVAN_SOAK_SEED", 1));
    // Every save is written through to the disk; on a memory disk that costs the run nothing.
    std::string directory = start_directory;
    char memory_directory[] = "/dev/shm/korvan-soak-XXXXXX";
    if (mkdtemp(memory_directory)) {
        directory = memory_directory;
        write_picture_set(directory);
        ASSERT_EQ(0, chdir(directory.c_str()));
        locate_save_file();
        install_layout(320);
    }
    std::atexit(refuse_exit);
    soak_running = true;
    Soak(seed, commands, directory, computer_games).run();
    soak_running = false;
    computer_level = 0;
    if (directory != start_directory) {
        EXPECT_EQ(0, chdir("/"));
        std::filesystem::remove_all(directory);
    }
}

TEST_F(SoakTest, LongRandomPlayKeepsEveryPromise)
{
    soak(start_directory, false, 10000);
}

// The same against the computer at each level in turn, its games often played out to the end.
TEST_F(SoakTest, LongRandomPlayAgainstTheComputerKeepsEveryPromise)
{
    soak(start_directory, true, 5000);
}
