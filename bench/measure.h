// measure.h: what the benchmark's subjects share: its settings, an operation timed beside its
// floor, the wrapped SDL calls that record a floor and answer the readers, the table and its
// notes, this process as /proc shows it, and the benchmark's children.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Presses pushed onto SDL's queue, and a file as text, as the tests have them.
#include "plain_text.h"
#include "presses.h"

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start);
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

#ifndef KORVAN_PICTURES
#define KORVAN_PICTURES "img"
#endif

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

extern Settings settings;

// The game logs on standard output; the table goes where standard output pointed at start.
extern FILE* report;
void silence_game_log();
// A line on standard error: what is measured now.
void progress(const char* what);

// Statistics
double median(const std::vector<double>& values);
// Interquartile range where there are enough runs for it, else the whole range.
std::string spread(const std::vector<double>& values,
                   const std::function<std::string(double)>& show);
std::string show_ms(double ms);
std::string show_percent(double percent);
std::string show_kilobytes(double kilobytes);

// The table, and the notes printed below it
struct Row {
    std::string operation, median, spread, reference, ratio, target, verdict;
};

extern std::vector<Row> rows;
extern std::vector<std::string> notes;
void print_table();

// The work an operation asks of the libraries, recorded through the wrapped SDL calls: pictures
// loaded, texts rendered, flips. Its floor does exactly that work again in a bare loop.
struct Step {
    enum Kind { picture, text, flip } kind;
    std::string what;
};

// "67 pictures, 67 flips": the steps counted by kind.
std::string describe(const std::vector<Step>& steps);

void drop_queued_events();
// Called each time a reader waits for an event, before it waits; empty for none.
extern std::function<void()> before_wait;

// Timed operations, each beside its floor
struct Pair {
    std::vector<double> operation, floor;  // milliseconds
};

// Runs the operation and its floor in turn, the order alternating, each after an untimed
// preparation; two untimed rounds first warm the file cache.
Pair measure_beside(int runs, const std::function<void()>& prepare,
                    const std::function<void()>& operation, const std::function<void()>& floor);
// The same, with the floor recorded from one run of the operation.
Pair measure_beside_recorded(int runs, const std::function<void()>& prepare,
                             const std::function<void()>& operation, std::vector<Step>* steps);
// A row of the table; target_ratio 0: reported, no target.
void timing_row(const std::string& name, const Pair& pair, const std::string& floor_name,
                double target_ratio, const std::string& fault = "");

// This process as /proc shows it
// The number after "key:" in a status file, or -1.
long status_value(const std::string& path, const char* key);
long memory_kilobytes(const char* key);  // from /proc/self/status: VmHWM, VmRSS
long clock_ticks_per_second();
double percent_of_core(long ticks, double seconds);

// Children: the bare program and the scripted game, this same program in another mode
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

// Starts this program with the arguments, its standard output on a pipe.
Child spawn_child(const std::vector<std::string>& arguments);
// All the child's lines once it ends; "failed" last if it did not end well.
std::vector<std::string> child_lines(Child& child);
// The same, on that X display, the program's own DISPLAY left as it was.
Child spawn_child_on(const std::string& display, const std::vector<std::string>& arguments);
// The numbers after a line's first word, as a child reports its times: "name 1.5 2.25 ...".
std::vector<double> numbers_of(const std::string& line);
// A virtual X screen of the size, on a display number it finds free itself: the number in
// *display, its process id returned (-1 when none started).
pid_t start_xvfb(int width, int height, std::string* display);
