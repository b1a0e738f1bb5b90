// memory.cpp: the benchmark's memory: a whole game played by a script from the title, then a long
// run of random commands, in a child of its own; its peak and resident memory along the way.
#include <SDL/SDL.h>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

#include "benchmark.h"
#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "measure.h"
#include "preferences.h"
#include "output.h"
#include "platform.h"
#include "settings.h"
#include "menus.h"

// ---------------------------------------------------------------------------------------------
// The scripted player, who answers whenever the game waits for a press

// One thing the player does: it says whether it has a batch of presses to give now, and gives it.
struct Action {
    std::function<bool()> pending;
    std::function<std::vector<int>()> batch;
};

static std::deque<Action> script;
static long batches_given;
static std::function<void()> refill_script;  // called when the script has run out

// Drops the actions that have nothing left to give; 1 when none is left.
static bool script_done()
{
    while (!script.empty() && !script.front().pending())
        script.pop_front();
    return script.empty();
}

// Each time a reader waits: the script's next batch of presses.
static void give_next_batch()
{
    if (script_done() && refill_script)
        refill_script();
    if (script_done()) {
        fprintf(stderr, "korvan_benchmark: the game waits for a press that the script does "
                        "not hold\n");
        _exit(3);
    }
    push_presses(script.front().batch());
    batches_given++;
}

static Action press_once(std::vector<int> buttons)
{
    auto given = std::make_shared<bool>(false);
    return {[given] { return !*given; },
            [given, buttons] {
                *given = true;
                return buttons;
            }};
}

// Steps the cursor one square a press until it stands on (x, y).
static Action cursor_to(int x, int y)
{
    return {[x, y] { return cursor_x != x || cursor_y != y; },
            [x, y]() -> std::vector<int> {
                if (cursor_x < x)
                    return {GP2X_BUTTON_RIGHT};
                if (cursor_x > x)
                    return {GP2X_BUTTON_LEFT};
                return {cursor_y < y ? GP2X_BUTTON_DOWN : GP2X_BUTTON_UP};
            }};
}

// Moves the selection of the open menu to the entry in one batch.
static Action menu_to(int entry)
{
    return {[entry] { return menu_position != entry; },
            [entry] {
                int steps = entry - menu_position;
                return std::vector<int>(size_t(abs(steps)),
                                        steps > 0 ? GP2X_BUTTON_DOWN : GP2X_BUTTON_UP);
            }};
}

// Checks the game at this point of the script; a failure is noted, the script goes on.
static std::vector<std::string> script_faults;
static Action expect(const std::string& what, std::function<bool()> holds)
{
    return {[what, holds] {
                if (!holds())
                    script_faults.push_back(what);
                return false;
            },
            [] { return std::vector<int>(); }};
}

static void then(Action action)
{
    script.push_back(std::move(action));
}

static void menu_entry(int entry)
{
    then(menu_to(entry));
    then(press_once({GP2X_BUTTON_B}));
}

static void move_unit(int from_x, int from_y, int to_x, int to_y)
{
    then(cursor_to(from_x, from_y));
    then(press_once({GP2X_BUTTON_CLICK}));
    then(cursor_to(to_x, to_y));
    then(press_once({GP2X_BUTTON_B}));
    then(press_once({GP2X_BUTTON_Y}));
}

// From the board: to the configuration menu, switch the resolution, back to the game.
static void switch_layout_from_board()
{
    then(press_once({GP2X_BUTTON_START}));
    menu_entry(5);
    menu_entry(2);
    menu_entry(4);
    menu_entry(1);
}

// ---------------------------------------------------------------------------------------------
// The scripted game and the long run

// A position saved earlier: white to move, a man one step from the far row, and a king on the
// long diagonal with three black men to take, one square apart.
static const char endgame_save[] = "00000000\n"
                                   "20000000\n"
                                   "03000000\n"
                                   "00000000\n"
                                   "00030003\n"
                                   "00000000\n"
                                   "01000300\n"
                                   "00000000\n"
                                   "1640000";

// A whole game from the title: both menus, both layouts, two players, steps, captures by men of
// both sides, a crowning, a king's triple capture, refusals, saving and loading.
static void script_whole_game()
{
    then(press_once({GP2X_BUTTON_START}));  // the title
    menu_entry(2);                           // New Game
    then(press_once({GP2X_BUTTON_START}));
    menu_entry(5);                           // Config
    menu_entry(1);                           // two players
    menu_entry(2);                           // 800 x 600
    menu_entry(4);                           // back to the main menu
    menu_entry(1);                           // Return to Game
    then(expect("two players in 800 x 600", [] { return mode == 2 && screen_width == 800; }));

    move_unit(4, 3, 5, 4);
    move_unit(3, 6, 4, 5);
    move_unit(5, 4, 3, 6);  // white takes (4, 5)
    move_unit(2, 7, 4, 5);  // black takes (3, 6)
    then(expect("both men took one unit", [] {
        return field[4][5] == BLACK_MAN && field[3][6] == EMPTY && player_white == 7 &&
               player_black == 7 && player == 1;
    }));
    // Refusals: an empty square, an enemy unit, a backward step, ending the turn unmoved.
    then(cursor_to(4, 4));
    then(press_once({GP2X_BUTTON_CLICK}));
    then(cursor_to(4, 5));
    then(press_once({GP2X_BUTTON_CLICK}));
    move_unit(2, 3, 1, 2);
    then(press_once({GP2X_BUTTON_Y}));

    then(press_once({GP2X_BUTTON_START}));
    menu_entry(4);                           // Load Game: the saved endgame
    then(expect("the endgame loaded", [] { return field[1][2] == WHITE_KING; }));
    move_unit(2, 7, 1, 8);                   // crowned
    move_unit(8, 5, 7, 4);
    move_unit(1, 2, 7, 8);                   // the king takes three
    then(expect("crowning and the king's capture", [] {
        return field[1][8] == WHITE_KING && field[7][8] == WHITE_KING && field[2][3] == EMPTY &&
               field[4][5] == EMPTY && field[6][7] == EMPTY && player == 2;
    }));
    then(press_once({GP2X_BUTTON_START}));
    menu_entry(3);                           // Save Game
    switch_layout_from_board();              // back to 320 x 240
    then(press_once({GP2X_BUTTON_START}));
    menu_entry(4);                           // Load Game: what was just saved
    move_unit(7, 4, 6, 3);
    then(expect("the saved game loaded in 320 x 240", [] {
        return screen_width == 320 && field[7][8] == WHITE_KING && field[6][3] == BLACK_MAN &&
               player == 1;
    }));
}

// The long run's player: mostly a move tried with a random unit of the side to move, at times
// a single random press, and at intervals a trip through the menus.
struct Long_run {
    std::mt19937 random{20261213};
    long total;
    long next_menu, next_files, next_layout;

    explicit Long_run(long commands)
        : total(commands), next_menu(commands / 100), next_files(commands / 20),
          next_layout(commands / 5)
    {
    }

    void script_next(long given)
    {
        if (given >= next_layout) {
            next_layout += total / 5;
            switch_layout_from_board();
            switch_layout_from_board();
        } else if (given >= next_files) {
            next_files += total / 20;
            then(press_once({GP2X_BUTTON_START}));
            menu_entry(3);
            then(press_once({GP2X_BUTTON_START}));
            menu_entry(4);
        } else if (given >= next_menu) {
            next_menu += total / 100;
            then(press_once({GP2X_BUTTON_START}));
            menu_entry(1);
        } else if (random() % 4 == 0) {
            static const int buttons[] = {GP2X_BUTTON_UP,    GP2X_BUTTON_DOWN, GP2X_BUTTON_LEFT,
                                          GP2X_BUTTON_RIGHT, GP2X_BUTTON_CLICK, GP2X_BUTTON_B,
                                          GP2X_BUTTON_Y,     GP2X_BUTTON_A,    GP2X_BUTTON_SELECT};
            then(press_once({buttons[random() % (sizeof buttons / sizeof buttons[0])]}));
        } else {
            try_random_move();
        }
    }

    void try_random_move()
    {
        std::vector<std::pair<int, int>> own;
        for (int x = 1; x <= 8; x++)
            for (int y = 1; y <= 8; y++)
                if (field[x][y] != EMPTY && (field[x][y] <= WHITE_KING) == (player == 1))
                    own.push_back({x, y});
        if (own.empty()) {
            then(press_once({GP2X_BUTTON_Y}));
            return;
        }
        auto [x, y] = own[random() % own.size()];
        bool king = field[x][y] == WHITE_KING || field[x][y] == BLACK_KING;
        int distance = 1 + int(random() % (king ? 7 : 2));
        int to_x = x + (random() % 2 ? distance : -distance);
        int to_y = y + (random() % 2 ? distance : -distance);
        move_unit(x, y, std::clamp(to_x, 1, 8), std::clamp(to_y, 1, 8));
    }
};

// The scripted game, then the long run of commands; reports resident memory along the way.
int scripted_game(const char* start_directory, long commands)
{
    enter_directory(start_directory);
    std::ofstream(std::string(start_directory) + "/korvan.sav") << endgame_save;
    before_wait = give_next_batch;
    start_up(1);
    // The long run's moves would each wait out a slide.
    set_slides_on(0);
    script_whole_game();
    title_and_menu();
    while (!script_done())
        play_turn();
    for (const std::string& fault : script_faults)
        fprintf(report, "astray %s\n", fault.c_str());
    fprintf(report, "game_peak %ld\n", memory_kilobytes("VmHWM"));
    fflush(report);

    Long_run player_of_long_run(commands);
    long warm_up = commands / 10;
    long next_sample = warm_up;
    batches_given = 0;
    auto start = Clock::now();
    refill_script = [&] { player_of_long_run.script_next(batches_given); };
    while (batches_given < commands) {
        play_turn();
        if (batches_given >= next_sample) {
            fprintf(report, "rss %ld %ld\n", batches_given, memory_kilobytes("VmRSS"));
            next_sample += warm_up;
        }
    }
    fprintf(report, "rss %ld %ld\n", batches_given, memory_kilobytes("VmRSS"));
    fprintf(report, "run %ld %.3f\n", batches_given, seconds_since(start));
    fprintf(report, "end_peak %ld\n", memory_kilobytes("VmHWM"));
    fflush(report);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The rows

void measure_memory(const std::string& start_directory, double bare_peak_kilobytes)
{
    progress(format("a scripted game, then %ld commands", settings.commands).c_str());
    Child game = spawn_child({"--scripted-game", start_directory,
                              std::to_string(settings.commands)});
    std::vector<std::string> lines = child_lines(game);
    long game_peak = -1, end_peak = -1, run_commands = 0;
    double run_seconds = 0;
    std::vector<std::pair<long, long>> samples;  // commands given, resident kilobytes
    std::vector<std::string> faults;
    for (const std::string& line : lines) {
        long given, kilobytes;
        if (sscanf(line.c_str(), "rss %ld %ld", &given, &kilobytes) == 2)
            samples.push_back({given, kilobytes});
        sscanf(line.c_str(), "game_peak %ld", &game_peak);
        sscanf(line.c_str(), "end_peak %ld", &end_peak);
        sscanf(line.c_str(), "run %ld %lf", &run_commands, &run_seconds);
        if (line.compare(0, 7, "astray ") == 0)
            faults.push_back(line.substr(7));
    }
    bool failed = !lines.empty() && lines.back() == "failed";

    std::string peak_verdict = "—";
    if (failed && game_peak < 0)
        peak_verdict = "not measured: the scripted game failed";
    else if (!faults.empty())
        peak_verdict = "the script went astray: " + faults.front();
    rows.push_back({"peak resident memory, whole scripted game (VmHWM)",
                    game_peak < 0 ? "—" : show_kilobytes(game_peak), "— (1 run)",
                    "bare program: " + show_kilobytes(bare_peak_kilobytes),
                    game_peak > 0 && bare_peak_kilobytes > 0
                        ? format("%.2fx", game_peak / bare_peak_kilobytes)
                        : "—",
                    "—", peak_verdict});

    std::string name = format("resident memory growth over %ld commands", settings.commands);
    if (failed || samples.size() < 2) {
        rows.push_back({name, "—", "—", "VmRSS after warm-up", "—", "no growth",
                        "not measured: the scripted game failed"});
        return;
    }
    long warm = samples.front().second, end = samples.back().second;
    std::vector<double> after_warm_up;
    for (const auto& sample : samples)
        after_warm_up.push_back(sample.second);
    // One byte a command would be a leak; less than that is the allocator's own give and take.
    double allowed = settings.commands / 1024.0;
    rows.push_back({name, format("%+ld kB", end - warm),
                    format("samples %s–%s",
                           show_kilobytes(*std::min_element(after_warm_up.begin(),
                                                            after_warm_up.end()))
                               .c_str(),
                           show_kilobytes(*std::max_element(after_warm_up.begin(),
                                                            after_warm_up.end()))
                               .c_str()),
                    format("VmRSS after %ld warm-up commands: %s", samples.front().first,
                           show_kilobytes(warm).c_str()),
                    format("%.3fx", double(end) / warm), format("no growth (< %.0f kB)", allowed),
                    end - warm < allowed ? "met" : "MISSED"});
    notes.push_back(format("The long run gave %ld commands in %.1f s (%.0f a second): moves tried "
                           "with random units, single presses, menu returns, saves and loads, "
                           "and layout switches. VmHWM at its end: %s.",
                           run_commands, run_seconds, run_commands / std::max(run_seconds, 1e-9),
                           show_kilobytes(end_peak).c_str()));
}
