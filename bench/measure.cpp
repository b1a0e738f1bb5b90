// measure.cpp: what the benchmark's subjects share: settings, statistics, the table, the wrapped
// SDL calls, timing beside a floor, /proc and the children.
#include "measure.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_ttf.h>
#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "layout.h"
#include "settings.h"

extern char** environ;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string format(const char* pattern, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, pattern);
    vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

Settings settings;

FILE* report = stdout;

void silence_game_log()
{
    fflush(stdout);
    int kept = dup(STDOUT_FILENO);
    fcntl(kept, F_SETFD, FD_CLOEXEC);
    report = fdopen(kept, "w");
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
}

void progress(const char* what)
{
    fprintf(stderr, "korvan_benchmark: %s\n", what);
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

double median(const std::vector<double>& values)
{
    return quantile(values, 0.5);
}

std::string spread(const std::vector<double>& values,
                   const std::function<std::string(double)>& show)
{
    if (values.size() < 2)
        return "— (1 run)";
    if (values.size() >= 8)
        return "IQR " + show(quantile(values, 0.25)) + "–" + show(quantile(values, 0.75));
    return "range " + show(quantile(values, 0)) + "–" + show(quantile(values, 1));
}

std::string show_ms(double ms)
{
    if (ms < 1)
        return format("%.3f ms", ms);
    if (ms < 10)
        return format("%.2f ms", ms);
    return format("%.1f ms", ms);
}

std::string show_percent(double percent)
{
    return format("%.2f %%", percent);
}

std::string show_kilobytes(double kilobytes)
{
    return format("%.1f MB", kilobytes / 1024);
}

// ---------------------------------------------------------------------------------------------
// The table

std::vector<Row> rows;
std::vector<std::string> notes;

void print_table()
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
// The wrapped SDL calls: a recording of the work an operation asks of the libraries, and
// the readers' waits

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

std::string describe(const std::vector<Step>& steps)
{
    int counts[3] = {};
    for (const Step& step : steps)
        counts[step.kind]++;
    std::string text = format("%d picture%s", counts[0], counts[0] == 1 ? "" : "s");
    if (counts[1])
        text += format(", %d text%s", counts[1], counts[1] == 1 ? "" : "s");
    return text + format(", %d flip%s", counts[2], counts[2] == 1 ? "" : "s");
}

void drop_queued_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

std::function<void()> before_wait;

extern "C" int __real_SDL_WaitEvent(SDL_Event* event);
extern "C" int __wrap_SDL_WaitEvent(SDL_Event* event)
{
    if (before_wait)
        before_wait();
    return __real_SDL_WaitEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Timed operations, each beside its floor

Pair measure_beside(int runs, const std::function<void()>& prepare,
                    const std::function<void()>& operation, const std::function<void()>& floor)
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

Pair measure_beside_recorded(int runs, const std::function<void()>& prepare,
                             const std::function<void()>& operation, std::vector<Step>* steps)
{
    prepare();
    recording = steps;
    operation();
    recording = nullptr;
    return measure_beside(runs, prepare, operation, [steps] { replay(*steps); });
}

void timing_row(const std::string& name, const Pair& pair, const std::string& floor_name,
                double target_ratio, const std::string& fault)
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
// This process, from /proc


long status_value(const std::string& path, const char* key)
{
    std::istringstream text(file_text(path));
    std::string line;
    while (std::getline(text, line))
        if (line.compare(0, strlen(key), key) == 0 && line[strlen(key)] == ':')
            return atol(line.c_str() + strlen(key) + 1);
    return -1;
}

long memory_kilobytes(const char* key)
{
    return status_value("/proc/self/status", key);
}

long clock_ticks_per_second()
{
    return sysconf(_SC_CLK_TCK);
}

double percent_of_core(long ticks, double seconds)
{
    return ticks * 100.0 / clock_ticks_per_second() / seconds;
}

// ---------------------------------------------------------------------------------------------
// Children

Child spawn_child(const std::vector<std::string>& arguments)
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

std::vector<std::string> child_lines(Child& child)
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

// A virtual X screen of the size; its display number in *display, its process id returned
// (-1 when none started).
pid_t start_xvfb(int width, int height, std::string* display)
{
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return -1;
    // Xvfb writes its display number on a copy of the write end that it inherits.
    int writer = dup(pipe_ends[1]);
    std::string descriptor = std::to_string(writer);
    std::string screen_size = format("%dx%dx24", width, height);
    const char* argv[] = {"Xvfb", "-displayfd", descriptor.c_str(), "-nolisten", "tcp", "-noreset",
                          "-screen", "0", screen_size.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(writer);
    close(pipe_ends[1]);
    char number[16] = "";
    FILE* from_xvfb = fdopen(pipe_ends[0], "r");
    if (pid > 0 && from_xvfb && fgets(number, sizeof number, from_xvfb))
        *display = ":" + std::string(number, strcspn(number, "\n"));
    if (from_xvfb)
        fclose(from_xvfb);
    if (display->empty() && pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

Child spawn_child_on(const std::string& display, const std::vector<std::string>& arguments)
{
    std::string before = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    setenv("DISPLAY", display.c_str(), 1);
    Child child = spawn_child(arguments);
    if (before.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", before.c_str(), 1);
    return child;
}

std::vector<double> numbers_of(const std::string& line)
{
    std::vector<double> numbers;
    size_t at = line.find(' ');
    while (at != std::string::npos) {
        numbers.push_back(atof(line.c_str() + at + 1));
        at = line.find(' ', at + 1);
    }
    return numbers;
}
