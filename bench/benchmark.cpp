// benchmark.cpp: how fast Korvan draws, moves, saves and waits, and how much memory it keeps,
// each measured beside the bare work it cannot avoid, on the real pictures. Prints one table.
//
//   korvan_benchmark [--quick] [--pictures DIR]
//
// Two more modes are the benchmark's own children: --bare-wait starts up as the game does and
// only sleeps; --scripted-game plays a whole game and then a long run of commands.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_ttf.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "game.h"
#include "input.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "player.h"
#include "save.h"

#ifndef KORVAN_PICTURES
#define KORVAN_PICTURES "img"
#endif

extern char** environ;

using Clock = std::chrono::steady_clock;

static double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

static std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
static std::string format(const char* pattern, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, pattern);
    vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Settings

struct Settings {
    bool quick = false;
    std::string pictures = KORVAN_PICTURES;
    int drawing_runs = 30;      // timed runs of a full redraw, and as many of its floor
    int small_runs = 200;       // of the single-square, status-line and move operations
    int file_runs = 50;         // of save and load
    int wait_seconds = 10;
    int wait_runs = 5;          // of each wait, each beside a bare program
    long commands = 100000;     // of the memory run
};

static Settings settings;

// ---------------------------------------------------------------------------------------------
// The game logs on standard output; the table goes where standard output pointed at start.

static FILE* report = stdout;

static void silence_game_log()
{
    fflush(stdout);
    int kept = dup(STDOUT_FILENO);
    fcntl(kept, F_SETFD, FD_CLOEXEC);
    report = fdopen(kept, "w");
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
}

// ---------------------------------------------------------------------------------------------
// Statistics

static double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    double position = q * (values.size() - 1);
    size_t below = size_t(position);
    size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - below);
}

static double median(const std::vector<double>& values)
{
    return quantile(values, 0.5);
}

// Interquartile range where there are enough runs for it, else the whole range.
static std::string spread(const std::vector<double>& values,
                          const std::function<std::string(double)>& show)
{
    if (values.size() < 2)
        return "— (1 run)";
    if (values.size() >= 8)
        return "IQR " + show(quantile(values, 0.25)) + "–" + show(quantile(values, 0.75));
    return "range " + show(quantile(values, 0)) + "–" + show(quantile(values, 1));
}

static std::string show_ms(double ms)
{
    if (ms < 1)
        return format("%.3f ms", ms);
    if (ms < 10)
        return format("%.2f ms", ms);
    return format("%.1f ms", ms);
}

static std::string show_percent(double percent)
{
    return format("%.2f %%", percent);
}

static std::string show_kilobytes(double kilobytes)
{
    return format("%.1f MB", kilobytes / 1024);
}

// ---------------------------------------------------------------------------------------------
// The table

struct Row {
    std::string operation, median, spread, reference, ratio, target, verdict;
};

static std::vector<Row> rows;
static std::vector<std::string> notes;

static void print_table()
{
    const char* header[7] = {"operation", "median", "spread", "floor/reference", "ratio", "target",
                             "verdict"};
    auto cells = [](const Row& row) {
        return std::vector<std::string>{row.operation, row.median, row.spread, row.reference,
                                        row.ratio,     row.target, row.verdict};
    };
    // Widths in characters, not bytes: the table holds a few multi-byte signs.
    auto width = [](const std::string& text) {
        size_t characters = 0;
        for (unsigned char c : text)
            characters += (c & 0xc0) != 0x80;
        return characters;
    };
    std::vector<size_t> widths(7);
    for (int i = 0; i < 7; i++)
        widths[i] = width(header[i]);
    for (const Row& row : rows) {
        std::vector<std::string> line = cells(row);
        for (int i = 0; i < 7; i++)
            widths[i] = std::max(widths[i], width(line[i]));
    }
    auto print_line = [&](const std::vector<std::string>& line) {
        fprintf(report, "|");
        for (int i = 0; i < 7; i++)
            fprintf(report, " %s%*s |", line[i].c_str(), int(widths[i] - width(line[i])), "");
        fprintf(report, "\n");
    };
    print_line(std::vector<std::string>(header, header + 7));
    std::vector<std::string> rule;
    for (int i = 0; i < 7; i++)
        rule.push_back(std::string(widths[i], '-'));
    print_line(rule);
    for (const Row& row : rows)
        print_line(cells(row));
}

// ---------------------------------------------------------------------------------------------
// Recording the work an operation asks of the libraries: pictures loaded, texts rendered, flips.
// Its floor does exactly that work again in a bare loop.

struct Step {
    enum Kind { picture, text, flip } kind;
    std::string what;
};

static std::vector<Step>* recording;

extern "C" SDL_RWops* __real_SDL_RWFromFile(const char* file, const char* mode);
extern "C" SDL_RWops* __wrap_SDL_RWFromFile(const char* file, const char* mode)
{
    if (recording)
        recording->push_back({Step::picture, file});
    return __real_SDL_RWFromFile(file, mode);
}

extern "C" SDL_Surface* __real_TTF_RenderUTF8_Shaded(TTF_Font* font, const char* text,
                                                     SDL_Color foreground, SDL_Color background);
extern "C" SDL_Surface* __wrap_TTF_RenderUTF8_Shaded(TTF_Font* font, const char* text,
                                                     SDL_Color foreground, SDL_Color background)
{
    if (recording)
        recording->push_back({Step::text, text});
    return __real_TTF_RenderUTF8_Shaded(font, text, foreground, background);
}

extern "C" int __real_SDL_Flip(SDL_Surface* surface);
extern "C" int __wrap_SDL_Flip(SDL_Surface* surface)
{
    if (recording)
        recording->push_back({Step::flip, ""});
    return __real_SDL_Flip(surface);
}

static void replay(const std::vector<Step>& steps)
{
    SDL_Color white = {255, 255, 255, 0};
    SDL_Color black = {0, 0, 0, 0};
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::picture: SDL_FreeSurface(IMG_Load(step.what.c_str())); break;
        case Step::text:
            SDL_FreeSurface(TTF_RenderUTF8_Shaded(font, step.what.c_str(), white, black));
            break;
        case Step::flip: SDL_Flip(screen); break;
        }
    }
}

static std::string describe(const std::vector<Step>& steps)
{
    int counts[3] = {};
    for (const Step& step : steps)
        counts[step.kind]++;
    std::string text = format("%d picture%s", counts[0], counts[0] == 1 ? "" : "s");
    if (counts[1])
        text += format(", %d text%s", counts[1], counts[1] == 1 ? "" : "s");
    return text + format(", %d flip%s", counts[2], counts[2] == 1 ? "" : "s");
}

// ---------------------------------------------------------------------------------------------
// Button presses, and the scripted player who answers whenever the game waits for one

static void push_presses(const std::vector<int>& buttons)
{
    for (int button : buttons) {
        SDL_Event event = {};
        event.type = SDL_JOYBUTTONDOWN;
        event.jbutton.which = 0;
        event.jbutton.button = Uint8(button);
        event.jbutton.state = SDL_PRESSED;
        SDL_PushEvent(&event);
    }
}

static void drop_queued_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

// One thing the player does: it says whether it has a batch of presses to give now, and gives it.
struct Action {
    std::function<bool()> pending;
    std::function<std::vector<int>()> batch;
};

static std::deque<Action> script;
static bool scripted;  // the readers' waits are answered by the script, never by SDL
static long batches_given;
static std::function<void()> refill_script;  // called when the script has run out

// Drops the actions that have nothing left to give; 1 when none is left.
static bool script_done()
{
    while (!script.empty() && !script.front().pending())
        script.pop_front();
    return script.empty();
}

extern "C" int __real_SDL_WaitEvent(SDL_Event* event);
extern "C" int __wrap_SDL_WaitEvent(SDL_Event* event)
{
    if (scripted) {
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
    return __real_SDL_WaitEvent(event);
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
// Processor time and memory of this process, from /proc

struct Thread_time {
    int tid;
    long ticks;     // utime + stime
    long wakeups;   // voluntary context switches
};

struct Cpu_time {
    long ticks;
    std::vector<Thread_time> threads;
    Clock::time_point when;
};

static std::string file_text(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// utime and stime, the 14th and 15th fields; the command name before them may hold spaces.
static long stat_ticks(const std::string& path)
{
    std::string text = file_text(path);
    size_t name_end = text.rfind(')');
    if (name_end == std::string::npos)
        return 0;
    unsigned long user = 0, system = 0;
    sscanf(text.c_str() + name_end + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
           &user, &system);
    return long(user + system);
}

static long status_value(const std::string& path, const char* key)
{
    std::istringstream text(file_text(path));
    std::string line;
    while (std::getline(text, line))
        if (line.compare(0, strlen(key), key) == 0 && line[strlen(key)] == ':')
            return atol(line.c_str() + strlen(key) + 1);
    return -1;
}

static Cpu_time cpu_time()
{
    Cpu_time now;
    now.when = Clock::now();
    now.ticks = stat_ticks("/proc/self/stat");
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string task = std::string("/proc/self/task/") + entry->d_name;
        now.threads.push_back({atoi(entry->d_name), stat_ticks(task + "/stat"),
                               status_value(task + "/status", "voluntary_ctxt_switches")});
    }
    closedir(tasks);
    std::sort(now.threads.begin(), now.threads.end(),
              [](const Thread_time& a, const Thread_time& b) { return a.tid < b.tid; });
    return now;
}

static long clock_ticks_per_second()
{
    return sysconf(_SC_CLK_TCK);
}

static double percent_of_core(long ticks, double seconds)
{
    return ticks * 100.0 / clock_ticks_per_second() / seconds;
}

struct Thread_use {
    std::string role;
    double percent;
    double wakeups_per_second;
};

struct Wait_use {
    double percent;
    double seconds;
    std::vector<Thread_use> threads;
};

// The threads by role: the main thread, then SDL's in the order start-up makes them (the event
// thread with the video, the timer thread, the audio thread with the mixer), then the pusher.
static Wait_use use_between(const Cpu_time& before, const Cpu_time& after, int pusher_tid)
{
    Wait_use use;
    use.seconds = std::chrono::duration<double>(after.when - before.when).count();
    use.percent = percent_of_core(after.ticks - before.ticks, use.seconds);
    std::vector<Thread_use> others;
    for (const Thread_time& late : after.threads) {
        for (const Thread_time& early : before.threads) {
            if (early.tid != late.tid)
                continue;
            Thread_use thread = {"", percent_of_core(late.ticks - early.ticks, use.seconds),
                                 (late.wakeups - early.wakeups) / use.seconds};
            if (late.tid == getpid()) {
                thread.role = "main thread";
                use.threads.insert(use.threads.begin(), thread);
            } else if (late.tid == pusher_tid) {
                thread.role = "button pusher";
                use.threads.push_back(thread);
            } else {
                others.push_back(thread);
            }
        }
    }
    static const char* const sdl_roles[] = {"SDL event thread", "SDL timer thread",
                                            "audio thread"};
    for (size_t i = 0; i < others.size(); i++)
        others[i].role = others.size() == 3 ? sdl_roles[i] : format("thread %zu", i + 1);
    use.threads.insert(use.threads.begin() + (use.threads.empty() ? 0 : 1), others.begin(),
                       others.end());
    return use;
}

static long memory_kilobytes(const char* key)
{
    return status_value("/proc/self/status", key);
}

// ---------------------------------------------------------------------------------------------
// Children: the bare program and the scripted game, this same program in another mode

struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

static Child spawn_child(const std::vector<std::string>& arguments)
{
    Child child;
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    std::vector<char*> argv;
    static char program[] = "/proc/self/exe";
    argv.push_back(program);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&child.pid, program, &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    child.out = fdopen(pipe_ends[0], "r");
    return child;
}

static std::vector<std::string> child_lines(Child& child)
{
    std::vector<std::string> lines;
    char line[512];
    while (child.out && fgets(line, sizeof line, child.out)) {
        line[strcspn(line, "\n")] = '\0';
        lines.push_back(line);
    }
    if (child.out)
        fclose(child.out);
    child.out = nullptr;
    int status = 0;
    if (child.pid > 0)
        waitpid(child.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        lines.push_back("failed");
    return lines;
}

static void print_wait_use(const Wait_use& use)
{
    fprintf(report, "process %.4f %.4f\n", use.percent, use.seconds);
    for (const Thread_use& thread : use.threads)
        fprintf(report, "thread %.4f %.2f %s\n", thread.percent, thread.wakeups_per_second,
                thread.role.c_str());
}

static Wait_use parse_wait_use(const std::vector<std::string>& lines)
{
    Wait_use use = {-1, 0, {}};
    for (const std::string& line : lines) {
        char role[128] = "";
        Thread_use thread;
        if (sscanf(line.c_str(), "process %lf %lf", &use.percent, &use.seconds) == 2)
            continue;
        if (sscanf(line.c_str(), "thread %lf %lf %127[^\n]", &thread.percent,
                   &thread.wakeups_per_second, role) == 3) {
            thread.role = role;
            use.threads.push_back(thread);
        }
    }
    return use;
}

static void sleep_seconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The bare program: the game's start-up, then nothing but sleep.
static int bare_wait(const char* start_directory, double seconds)
{
    enter_directory(start_directory);
    start_up(1);
    fprintf(report, "ready\n");
    fflush(report);
    Cpu_time before = cpu_time();
    sleep_seconds(seconds);
    print_wait_use(use_between(before, cpu_time(), 0));
    fprintf(report, "peak %ld\n", memory_kilobytes("VmHWM"));
    fflush(report);
    return 0;
}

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
static int scripted_game(const char* start_directory, long commands)
{
    enter_directory(start_directory);
    std::ofstream(std::string(start_directory) + "/korvan.sav") << endgame_save;
    scripted = true;
    start_up(1);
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
// Timed operations, each beside its floor

struct Pair {
    std::vector<double> operation, floor;  // milliseconds
};

// Runs the operation and its floor in turn, the order alternating, each after an untimed
// preparation; two untimed rounds first warm the file cache.
static Pair measure_beside(int runs, const std::function<void()>& prepare,
                           const std::function<void()>& operation,
                           const std::function<void()>& floor)
{
    Pair pair;
    for (int i = -2; i < runs; i++) {
        for (int side = 0; side < 2; side++) {
            bool floor_side = (side == 0) == (i % 2 != 0);
            prepare();
            auto start = Clock::now();
            if (floor_side)
                floor();
            else
                operation();
            double ms = seconds_since(start) * 1000;
            if (i >= 0)
                (floor_side ? pair.floor : pair.operation).push_back(ms);
        }
    }
    return pair;
}

// The same, with the floor recorded from one run of the operation.
static Pair measure_beside_recorded(int runs, const std::function<void()>& prepare,
                                    const std::function<void()>& operation,
                                    std::vector<Step>* steps)
{
    prepare();
    recording = steps;
    operation();
    recording = nullptr;
    return measure_beside(runs, prepare, operation, [steps] { replay(*steps); });
}

// target_ratio 0: reported, no target.
static void timing_row(const std::string& name, const Pair& pair, const std::string& floor_name,
                       double target_ratio, const std::string& fault = "")
{
    double operation = median(pair.operation);
    double floor = median(pair.floor);
    double ratio = floor > 0 ? operation / floor : 0;
    Row row = {name,
               show_ms(operation),
               spread(pair.operation, show_ms),
               floor_name + ": " + show_ms(floor),
               format("%.2fx", ratio),
               target_ratio > 0 ? format("≤ %.1fx floor", target_ratio) : "—",
               "—"};
    if (!fault.empty())
        row.verdict = "not measured: " + fault;
    else if (target_ratio > 0)
        row.verdict = ratio <= target_ratio ? "met" : "MISSED";
    rows.push_back(row);
}

// ---------------------------------------------------------------------------------------------
// Waiting for a button beside the bare program

static pid_t thread_id()
{
    return pid_t(syscall(SYS_gettid));
}

// Processor time while the game waits in the reader; another thread presses the button once
// the wait has lasted its time.
static Wait_use wait_in_game(double seconds, int button, const std::function<void()>& wait)
{
    std::mutex lock;
    std::condition_variable changed;
    bool finished = false;
    std::atomic<int> pusher_tid{0};
    Clock::time_point press_at = Clock::now() + std::chrono::hours(1);
    std::atomic<bool> armed{false};

    std::thread pusher([&] {
        pusher_tid = thread_id();
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return armed.load(); });
        changed.wait_until(guard, press_at, [&] { return finished; });
        if (!finished)
            push_presses({button});
        // Stays until the wait is measured, so that its own time is counted as a thread's.
        changed.wait(guard, [&] { return finished; });
    });
    while (!pusher_tid)
        std::this_thread::yield();

    Cpu_time before = cpu_time();
    {
        std::lock_guard<std::mutex> guard(lock);
        press_at = before.when + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(seconds));
        armed = true;
    }
    changed.notify_all();
    wait();
    Cpu_time after = cpu_time();
    {
        std::lock_guard<std::mutex> guard(lock);
        finished = true;
    }
    changed.notify_all();
    pusher.join();
    return use_between(before, after, pusher_tid);
}

// The peak resident memory of the bare program, beside which the game's is shown.
static double bare_peak_kilobytes;

struct Wait_runs {
    std::vector<Wait_use> game, bare;
    std::vector<double> bare_peaks;  // kilobytes
    int failures = 0;
};

static void wait_beside_bare(Wait_runs& runs, const std::string& start_directory, int button,
                             const std::function<void()>& prepare,
                             const std::function<void()>& wait)
{
    Child bare = spawn_child({"--bare-wait", start_directory,
                              std::to_string(settings.wait_seconds)});
    char line[64] = "";
    if (!bare.out || !fgets(line, sizeof line, bare.out) || strcmp(line, "ready\n") != 0) {
        child_lines(bare);
        runs.failures++;
        return;
    }
    prepare();
    drop_queued_events();
    runs.game.push_back(wait_in_game(settings.wait_seconds, button, wait));
    std::vector<std::string> lines = child_lines(bare);
    Wait_use use = parse_wait_use(lines);
    if (use.percent < 0 || lines.back() == "failed") {
        runs.failures++;
        return;
    }
    runs.bare.push_back(use);
    for (const std::string& text : lines)
        if (text.compare(0, 5, "peak ") == 0)
            runs.bare_peaks.push_back(atof(text.c_str() + 5));
}

static std::vector<double> thread_percents(const std::vector<Wait_use>& uses,
                                           const std::string& role, bool wakeups = false)
{
    std::vector<double> values;
    for (const Wait_use& use : uses)
        for (const Thread_use& thread : use.threads)
            if (thread.role == role)
                values.push_back(wakeups ? thread.wakeups_per_second : thread.percent);
    return values;
}

static void wait_rows(const std::string& name, const Wait_runs& runs)
{
    // Two clock ticks in the wait: what the counters of /proc can tell apart.
    double tolerance = percent_of_core(2, settings.wait_seconds);
    auto verdict = [&](double game, double bare) {
        if (game <= bare + tolerance)
            return std::string("met");
        return format("MISSED (+%.2f %% of a core)", game - bare);
    };
    if (runs.game.empty() || runs.bare.empty()) {
        rows.push_back({name, "—", "—", "bare program", "—", "≤ bare program",
                        "not measured: the bare program failed"});
        return;
    }
    std::vector<double> game, bare;
    for (const Wait_use& use : runs.game)
        game.push_back(use.percent);
    for (const Wait_use& use : runs.bare)
        bare.push_back(use.percent);
    double game_median = median(game), bare_median = median(bare);
    rows.push_back({name + ", whole process", show_percent(game_median),
                    spread(game, show_percent), "bare program: " + show_percent(bare_median),
                    bare_median > 0 ? format("%.2fx", game_median / bare_median) : "—",
                    format("≤ bare + %.1f %%", tolerance), verdict(game_median, bare_median)});

    for (const Thread_use& thread : runs.game.front().threads) {
        std::vector<double> game_thread = thread_percents(runs.game, thread.role);
        std::vector<double> game_wakeups = thread_percents(runs.game, thread.role, true);
        std::string role = thread.role == "main thread" ? "main thread (the reader)" : thread.role;
        std::string measured = format("%s, %.0f wakeups/s", show_percent(median(game_thread)).c_str(),
                                      median(game_wakeups));
        if (thread.role == "button pusher") {
            rows.push_back({"… " + role, measured, spread(game_thread, show_percent),
                            "— (the benchmark's own)", "—", "—", "—"});
            continue;
        }
        std::vector<double> bare_thread = thread_percents(runs.bare, thread.role);
        std::vector<double> bare_wakeups = thread_percents(runs.bare, thread.role, true);
        if (bare_thread.empty()) {
            rows.push_back({"… " + role, measured, spread(game_thread, show_percent),
                            "— (no such thread in the bare program)", "—", "—", "—"});
            continue;
        }
        double bare_value = median(bare_thread);
        rows.push_back({"… " + role, measured, spread(game_thread, show_percent),
                        format("bare: %s, %.0f wakeups/s", show_percent(bare_value).c_str(),
                               median(bare_wakeups)),
                        bare_value > 0 ? format("%.2fx", median(game_thread) / bare_value) : "—",
                        format("≤ bare + %.1f %%", tolerance),
                        verdict(median(game_thread), bare_value)});
    }
}

// ---------------------------------------------------------------------------------------------
// The run

static std::string make_start_directory()
{
    namespace fs = std::filesystem;
    char name[] = "/tmp/korvan-benchmark-XXXXXX";
    if (!mkdtemp(name))
        return "";
    std::error_code error;
    fs::copy(settings.pictures, fs::path(name) / "img", fs::copy_options::recursive, error);
    if (error) {
        fprintf(stderr, "korvan_benchmark: cannot copy the pictures from %s: %s\n",
                settings.pictures.c_str(), error.message().c_str());
        fs::remove_all(name);
        return "";
    }
    return name;
}

static std::string load_average()
{
    std::string text = file_text("/proc/loadavg");
    return text.substr(0, text.find(' '));
}

static std::string processor_name()
{
    std::istringstream text(file_text("/proc/cpuinfo"));
    std::string line;
    while (std::getline(text, line))
        if (line.compare(0, 10, "model name") == 0)
            return line.substr(line.find(':') + 2);
    return "unknown processor";
}

static void progress(const char* what)
{
    fprintf(stderr, "korvan_benchmark: %s\n", what);
}

static void place_man_step()
{
    fill_array(EMPTY);
    field[3][4] = WHITE_MAN;
    unit_x = 3, unit_y = 4;
    cursor_x = 4, cursor_y = 5;
    moved_k = beat_k = 0;
    player = 1;
    drop_queued_events();
}

static void place_king_capture()
{
    fill_array(EMPTY);
    field[1][2] = WHITE_KING;
    field[2][3] = field[4][5] = field[6][7] = BLACK_MAN;
    unit_x = 1, unit_y = 2;
    cursor_x = 7, cursor_y = 8;
    moved_k = beat_k = 0;
    player = 1;
    drop_queued_events();
}

static void press_b_and_take_turn()
{
    push_presses({GP2X_BUTTON_B});
    turn_player_1();
}

// What a full redraw does beyond its floor: chiefly two full-screen blits onto the screen.
static void note_full_screen_blit(const char* layout)
{
    SDL_Surface* picture = IMG_Load("loading.png");
    if (!picture)
        return;
    std::vector<double> times;
    for (int i = 0; i < settings.drawing_runs; i++) {
        auto start = Clock::now();
        SDL_BlitSurface(picture, nullptr, screen, nullptr);
        times.push_back(seconds_since(start) * 1000);
    }
    notes.push_back(format("In %s one full-screen picture (%d bits a pixel) takes %s to blit onto "
                           "the %d-bit screen; draw_field blits two (the loading picture and the "
                           "composed board), its floor none.",
                           layout, picture->format->BitsPerPixel, show_ms(median(times)).c_str(),
                           screen->format->BitsPerPixel));
    SDL_FreeSurface(picture);
}

// What save writes: the board row by row, then the seven values.
static std::string save_text()
{
    std::string text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text += std::to_string(field[x][y]);
        text += '\n';
    }
    for (int value : {player, player_white, player_black, moved_x, moved_y, moved_k, beat_k})
        text += std::to_string(value);
    return text;
}

static void measure_operations()
{
    std::vector<Step> steps;

    progress("draw_field, 320 x 240");
    Pair pair = measure_beside_recorded(settings.drawing_runs, new_game, draw_field, &steps);
    timing_row("draw_field, 320 × 240", pair, describe(steps), 1.2);
    note_full_screen_blit("320 × 240");

    progress("draw_field, 800 x 600");
    enter_directory("../../");
    switch_resolution();
    steps.clear();
    pair = measure_beside_recorded(settings.drawing_runs, new_game, draw_field, &steps);
    timing_row("draw_field, 800 × 600", pair, describe(steps), 1.2);
    note_full_screen_blit("800 × 600");
    enter_directory("../../");
    switch_resolution();

    progress("cursor step and status line");
    steps.clear();
    pair = measure_beside_recorded(
        settings.small_runs, new_game,
        [] {
            draw_place(2, 3);
            draw_cursor(3, 3, 1);
        },
        &steps);
    timing_row("cursor step (draw_place, draw_cursor)", pair, describe(steps), 1.2);

    steps.clear();
    pair = measure_beside_recorded(
        settings.small_runs, [] {}, [] { output("Choosed unit!"); }, &steps);
    timing_row("output(\"Choosed unit!\")", pair, describe(steps), 1.2);

    progress("move commands");
    steps.clear();
    pair = measure_beside_recorded(settings.small_runs, place_man_step, press_b_and_take_turn,
                                   &steps);
    place_man_step();
    press_b_and_take_turn();
    bool stepped = field[4][5] == WHITE_MAN && field[3][4] == EMPTY &&
                   strcmp(status_line, "Moved Unit!") == 0;
    timing_row("move command, man's step (B press to return)", pair, describe(steps), 1.2,
               stepped ? "" : "the man did not step");

    steps.clear();
    pair = measure_beside_recorded(settings.small_runs, place_king_capture, press_b_and_take_turn,
                                   &steps);
    place_king_capture();
    press_b_and_take_turn();
    bool captured = field[7][8] == WHITE_KING && field[2][3] == EMPTY && field[4][5] == EMPTY &&
                    field[6][7] == EMPTY && beat_k == 1;
    timing_row("move command, king takes three (B press to return)", pair, describe(steps), 1.2,
               captured ? "" : "the king did not take three");

    progress("save and load");
    new_game();
    std::string game_text = save_text();
    pair = measure_beside(
        settings.file_runs, [] {}, [] { save(); },
        [&] {
            FILE* file = fopen("../../plain.sav", "w");
            fputs(game_text.c_str(), file);
            fclose(file);
        });
    timing_row("save()", pair, "plain fopen, fputs, fclose (no fsync)", 0);

    pair = measure_beside(
        settings.file_runs, [] {}, [] { load(); },
        [] {
            char text[128];
            FILE* file = fopen("../../korvan.sav", "r");
            size_t length = fread(text, 1, sizeof text, file);
            fclose(file);
            (void)length;
        });
    timing_row("load()", pair, "plain fopen, fread, fclose", 0);
}

static void measure_waits(const std::string& start_directory)
{
    Wait_runs title, turn;
    for (int run = 0; run < settings.wait_runs; run++) {
        progress(format("waiting for a button: title and turn, run %d of %d (%d s each)",
                        run + 1, settings.wait_runs, settings.wait_seconds)
                     .c_str());
        wait_beside_bare(title, start_directory, GP2X_BUTTON_START, [] {}, [] { key_loop(); });
        wait_beside_bare(turn, start_directory, GP2X_BUTTON_RIGHT, new_game,
                         [] { turn_player_1(); });
    }
    wait_rows(format("title wait %d s (key_loop)", settings.wait_seconds), title);
    wait_rows(format("turn wait %d s (turn_player_1)", settings.wait_seconds), turn);
    std::vector<Wait_use> both = title.game;
    both.insert(both.end(), turn.game.begin(), turn.game.end());
    double wakeups = median(thread_percents(both, "main thread", true));
    if (wakeups > 10)
        notes.push_back(format(
            "While it waits, the reader's thread wakes %.0f times a second and uses %s of a core: "
            "SDL 1.2's SDL_WaitEvent sleeps 10 ms between looks at the queue instead of "
            "blocking. No spinning, but not nothing either.",
            wakeups, show_percent(median(thread_percents(both, "main thread"))).c_str()));
    if (title.failures + turn.failures)
        notes.push_back(format("%d of %d bare programs failed; their runs are left out.",
                               title.failures + turn.failures, 2 * settings.wait_runs));

    std::vector<double> peaks = title.bare_peaks;
    peaks.insert(peaks.end(), turn.bare_peaks.begin(), turn.bare_peaks.end());
    bare_peak_kilobytes = median(peaks);
}

static void measure_memory(const std::string& start_directory)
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

static void print_heading(const std::string& command, const std::string& load_at_start)
{
    struct utsname system;
    uname(&system);
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    std::string load_at_end = load_average();
    bool busy = std::max(atof(load_at_start.c_str()), atof(load_at_end.c_str())) > processors;
    fprintf(report, "Korvan benchmark, %s run: %s\n", settings.quick ? "quick" : "full",
            command.c_str());
    fprintf(report, "Machine: %s, %ld processor%s online, Linux %s.\n", processor_name().c_str(),
            processors, processors == 1 ? "" : "s", system.release);
    fprintf(report, "Load average %s at start, %s at end%s.\n", load_at_start.c_str(),
            load_at_end.c_str(),
            busy ? ": other processes were running, so times vary from run to run" : "");
    fprintf(report, "Headless: SDL's dummy video and audio drivers. Pictures: %s.\n\n",
            settings.pictures.c_str());
}

static void print_notes()
{
    notes.insert(notes.begin(),
                 format("Times: %d runs of each full redraw, %d of each other drawing or move, "
                        "%d of save and load, each run beside one of its floor, in alternating "
                        "order. A floor does the same picture loads (IMG_Load), text renders and "
                        "flips as the operation, in a bare loop.",
                        settings.drawing_runs, settings.small_runs, settings.file_runs));
    notes.insert(notes.begin() + 1,
                 format("Waits: %d runs of %d s each, each beside a bare program that starts "
                        "up as the game does and sleeps; processor time from /proc (utime + "
                        "stime, %ld ticks a second), so %.2f %% of a core is the smallest step.",
                        settings.wait_runs, settings.wait_seconds, clock_ticks_per_second(),
                        percent_of_core(1, settings.wait_seconds)));
    fprintf(report, "\n");
    for (const std::string& note : notes)
        fprintf(report, "- %s\n", note.c_str());
}

static void usage()
{
    fprintf(stderr, "usage: korvan_benchmark [--quick] [--pictures DIR]\n");
}

int main(int argc, char* argv[])
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    silence_game_log();

    if (argc == 4 && strcmp(argv[1], "--bare-wait") == 0)
        return bare_wait(argv[2], atof(argv[3]));
    if (argc == 4 && strcmp(argv[1], "--scripted-game") == 0)
        return scripted_game(argv[2], atol(argv[3]));

    std::string command = "korvan_benchmark";
    for (int i = 1; i < argc; i++)
        command += std::string(" ") + argv[i];
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--quick") == 0) {
            settings.quick = true;
        } else if (strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
            settings.pictures = argv[++i];
        } else {
            usage();
            return 2;
        }
    }
    if (settings.quick) {
        settings.drawing_runs = settings.small_runs = settings.file_runs = 3;
        settings.wait_seconds = 1;
        settings.wait_runs = 2;
        settings.commands = 2000;
    }

    std::string load_at_start = load_average();
    std::string start_directory = make_start_directory();
    if (start_directory.empty())
        return 1;
    enter_directory(start_directory.c_str());
    start_up(1);
    if (!screen) {
        fprintf(stderr, "korvan_benchmark: no video mode\n");
        return 1;
    }

    measure_operations();
    measure_waits(start_directory);
    measure_memory(start_directory);

    print_heading(command, load_at_start);
    print_table();
    print_notes();
    fprintf(report, "\nBenchmark complete.\n");
    fflush(report);

    TTF_Quit();
    SDL_Quit();
    enter_directory("/");
    std::filesystem::remove_all(start_directory);
    return 0;
}
