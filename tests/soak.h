// soak.h: the soak's long random play through the real readers, in two halves that share one
// game's state: what it plays (soak_play.cpp: random presses for whatever the screen shows) and
// what it checks after each command (soak_checks.cpp: the game's promises, one named check each).
// One class for both: a check can change the plan, as when the player follows a hint.
#pragma once

#include "harness.h"
#include "rules_model.h"

#include <deque>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace soak {

// One event of a batch: a joystick press, a desktop key, or a release that no reader counts.
struct Press {
    enum Kind { joystick, key, release } kind;
    int button; // a key's button: the one it stands for, GP2X_BUTTON_NONE for an unmapped key
};

// The desktop key that stands for a button, SDLK_TAB for one that has none.
SDLKey key_for(int button);
bool has_key(int button);
// The button a reader sees, or -1 for an event that presses nothing.
int seen_button(const Press& press);
// The command letter each button stands for, written out apart from the game's own table.
char letter_of(int button);
bool is_confirm(int button);
std::string describe(const std::vector<Press>& batch);
// Pushes the batch onto SDL's queue.
void push(const std::vector<Press>& batch);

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

Position take_position();
bool same_game(const Position& a, const Position& b);
// The bytes the save file must hold for the game.
std::string save_text(const Position& p);
std::string describe(const Position& p);

// What the screen shows, by the picture at its top-left corner.
enum class Shown { title, board, main_menu, config_menu, other };
Shown shown();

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

    // What the log said in the command just checked: the squares of the capturing units by
    // side, the squares taken, and the menu line that closed the menu.
    struct Logged {
        std::vector<std::pair<int, int>> white_captures, black_captures, captured;
        std::string menu_closed;
    };

    std::vector<std::string> new_log_lines();
    void check_command(const Position& before, bool turn_command, bool computer_command);
    void check_board_is_sound();
    void check_turn_state_is_sound();
    void check_settings_kept();
    Logged check_log(const std::vector<std::string>& lines, const Position& before,
                     bool turn_command, bool computer_command);
    void check_menu_closing(const std::string& menu_closed, const Position& before,
                            const Position& after);
    void check_units_follow_captures(const Logged& logged, const Position& before,
                                     const Position& after);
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

} // namespace soak
