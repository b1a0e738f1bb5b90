// slides.cpp: the benchmark's slides: each frame of a moved unit's slide and each step of a
// dragged unit, full-screen on a 1920 x 1080 virtual X screen, the picture scaled into it; in a
// child on a virtual X screen (Xvfb) of its own.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "benchmark.h"
#include "game.h"
#include "layout.h"
#include "marks.h"
#include "measure.h"
#include "output.h"
#include "platform.h"
#include "preferences.h"
#include "slide.h"
#include "window.h"

static const int hd_width = 1920, hd_height = 1080;

// Each frame's cost (drawn and presented), and when it began, in milliseconds.
static Clock::time_point frame_started, slide_started;
static std::vector<double> frame_costs, frame_times;

static void frame_hook(int phase, int)
{
    if (phase == 0) {
        frame_started = Clock::now();
        frame_times.push_back(
            std::chrono::duration<double>(frame_started - slide_started).count() * 1000);
        return;
    }
    frame_costs.push_back(seconds_since(frame_started) * 1000);
}

static void empty_board()
{
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            field[x][y] = EMPTY;
}

static void square_step(Turn_report* report, int x, int y, int code)
{
    Turn_step& step = report->steps[report->count++];
    memset(&step, 0, sizeof step);
    step.kind = STEP_SQUARE;
    step.x = x;
    step.y = y;
    step.code = code;
    step.mark = MARK_NONE;
}

static Turn_report no_steps()
{
    Turn_report report;
    memset(&report, 0, sizeof report);
    return report;
}

// A unit moved from (fx, fy) to (tx, ty), taking what stands at (cx, cy) unless cx is 0: the
// board drawn before, the move made on it and its report slid. "NAME frames ms... / at ms...".
static void slide_once(int fx, int fy, int tx, int ty, int cx, int cy, int code)
{
    empty_board();
    field[fx][fy] = code;
    if (cx)
        field[cx][cy] = BLACK_MAN;
    draw_field();
    remember_board();
    Turn_report report = no_steps();
    field[fx][fy] = EMPTY;
    square_step(&report, fx, fy, EMPTY);
    if (cx) {
        field[cx][cy] = EMPTY;
        square_step(&report, cx, cy, EMPTY);
    }
    field[tx][ty] = code;
    square_step(&report, tx, ty, code);
    slide_started = Clock::now();
    show_sliding_report(NULL, &report);
}

static void print_values(const char* name, const std::vector<double>& values)
{
    std::string line = name;
    for (double value : values)
        line += format(" %.4f", value);
    fprintf(report, "%s\n", line.c_str());
    fflush(report);
}

// The slides' frames, each run one slide; then the intervals between frames.
static void print_slides(const char* name, int runs, int fx, int fy, int tx, int ty, int cx, int cy,
                         int code)
{
    std::vector<double> costs, intervals, rates;
    for (int i = 0; i < runs; i++) {
        frame_costs.clear();
        frame_times.clear();
        slide_once(fx, fy, tx, ty, cx, cy, code);
        costs.insert(costs.end(), frame_costs.begin(), frame_costs.end());
        for (size_t k = 1; k < frame_times.size(); k++)
            intervals.push_back(frame_times[k] - frame_times[k - 1]);
        if (frame_times.size() > 1)
            rates.push_back((frame_times.size() - 1) * 1000.0 /
                            (frame_times.back() - frame_times.front()));
    }
    print_values((std::string(name) + "_frames").c_str(), costs);
    print_values((std::string(name) + "_intervals").c_str(), intervals);
    print_values((std::string(name) + "_rates").c_str(), rates);
}

// A unit picked up and dragged along the board's diagonal and back: each motion's report shown,
// the unit lifted and drawn again where the pointer is.
static void print_drag(int runs)
{
    empty_board();
    field[2][3] = WHITE_MAN;
    draw_field();
    Command press = command_of('p');
    press.x = field_start_x + place_size + place_size / 2;
    press.y = field_start_y + 2 * place_size + place_size / 2;
    press.square_x = 2;
    press.square_y = 3;
    Turn_report report = no_steps();
    report.follow_pointer = 1;
    remember_board();
    show_sliding_report(&press, &report);
    std::vector<double> costs;
    for (int i = 0; i < runs; i++) {
        Command motion = command_of('v');
        int step = i % 100 < 50 ? i % 50 : 50 - i % 50;
        motion.x = press.x + step * place_size * 5 / 50;
        motion.y = press.y + step * place_size * 4 / 50;
        Turn_report none = no_steps();
        remember_board();
        auto start = Clock::now();
        show_sliding_report(&motion, &none);
        costs.push_back(seconds_since(start) * 1000);
    }
    Command release = command_of('g');
    Turn_report none = no_steps();
    remember_board();
    show_sliding_report(&release, &none);
    print_values("drag_steps", costs);
}

int slides_child(const char* start_directory, int runs)
{
    // The child's video is X's, the screen its parent started.
    unsetenv("SDL_VIDEODRIVER");
    enter_directory(start_directory);
    remember_start_directory();
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    start_in_large_layout();
    switch_resolution();
    keep_events();
    if (!screen || !set_fullscreen(1))
        return 1;
    SDL_Surface* shown = SDL_GetVideoSurface();
    fprintf(report, "full_screen %d × %d\n", shown ? shown->w : 0, shown ? shown->h : 0);
    fprintf(report, "frame_rate %d\n", slide_frame_rate());
    slide_frame_hook = frame_hook;
    // Slides belong to a game whose configuration menu can switch them off.
    offer_preferences();
    set_slides_on(1);
    // The longest slide, a king the length of the board's long diagonal, and a man's capture.
    if (is_black(1, 1))
        print_slides("long", runs, 1, 1, 8, 8, 0, 0, WHITE_KING);
    else
        print_slides("long", runs, 1, 8, 8, 1, 0, 0, WHITE_KING);
    print_slides("capture", runs, 2, 3, 4, 5, 3, 4, WHITE_MAN);
    slide_frame_hook = NULL;
    print_drag(runs * 10);
    fprintf(report, "done\n");
    fflush(report);
    return 0;
}

static void slides_not_measured(const std::string& why)
{
    rows.push_back({"slides (X): a frame, full-screen 1920 × 1080", "—", "—", "—", "—",
                    "< 16 ms a frame, ≤ 60 a second", "not measured: " + why});
}

static double largest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void measure_slides(const std::string& start_directory)
{
    progress("slides on a 1920 x 1080 virtual X screen");
    std::string display;
    pid_t xvfb = start_xvfb(hd_width, hd_height, &display);
    if (xvfb < 0) {
        slides_not_measured("no Xvfb");
        return;
    }
    int runs = settings.quick ? 2 : 10;
    Child child = spawn_child_on(display, {"--slides", start_directory, std::to_string(runs)});
    std::vector<std::string> lines = child_lines(child);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);

    std::vector<double> long_frames, long_rates, capture_frames, capture_rates, intervals, drag;
    std::string full_size;
    int frame_rate = 60;
    for (const std::string& text : lines) {
        std::string name = text.substr(0, text.find(' '));
        std::vector<double> values = numbers_of(text);
        if (name == "long_frames")
            long_frames = values;
        else if (name == "long_rates")
            long_rates = values;
        else if (name == "capture_frames")
            capture_frames = values;
        else if (name == "capture_rates")
            capture_rates = values;
        else if (name == "long_intervals" || name == "capture_intervals")
            intervals.insert(intervals.end(), values.begin(), values.end());
        else if (name == "drag_steps")
            drag = values;
        else if (name == "full_screen")
            full_size = text.substr(12);
        else if (name == "frame_rate")
            frame_rate = atoi(text.c_str() + 11);
    }
    if (long_frames.empty() || capture_frames.empty() || drag.empty()) {
        slides_not_measured("the child on the virtual screen failed");
        return;
    }
    auto frame_row = [](const char* what, const std::vector<double>& frames) {
        double most = largest(frames);
        rows.push_back({what, show_ms(median(frames)), spread(frames, show_ms),
                        "longest: " + show_ms(most), "—", "no frame over 16 ms",
                        most <= 16 ? "met" : "MISSED"});
    };
    frame_row("slides (X): a king's frame along the long diagonal, full-screen 1920 × 1080",
              long_frames);
    frame_row("slides (X): a capture's frame, full-screen 1920 × 1080", capture_frames);
    frame_row("slides (X): a dragged unit's step, full-screen 1920 × 1080", drag);
    std::vector<double> rates = long_rates;
    rates.insert(rates.end(), capture_rates.begin(), capture_rates.end());
    double fastest = largest(rates);
    rows.push_back({"slides (X): frames a second over a slide", format("%.1f", median(rates)),
                    spread(rates, [](double rate) { return format("%.1f", rate); }),
                    "shortest gap: " + show_ms(intervals.empty() ? 0 :
                        *std::min_element(intervals.begin(), intervals.end())),
                    "—", format("≤ %d a second", frame_rate),
                    fastest <= frame_rate + 0.5 ? "met" : "MISSED"});
    notes.push_back(format("Slides: a child on Xvfb's %d × %d × 24 screen, the 800 × 600 layout "
                           "full-screen at %s (the picture scaled 1.8 times, bilinear); %d slides "
                           "of each kind, a frame timed from its first pixel drawn to its "
                           "presentation (SDL_UpdateRect, the X server's copy included), the first "
                           "frame with the rest of the command's steps; %d steps of a drag, each a "
                           "motion's whole report. Frames come at the display's rate as X's RandR "
                           "tells it, 60 a second at most and where it tells none (Xvfb): %d here.",
                           hd_width, hd_height, full_size.c_str(), runs, runs * 10, frame_rate));
}
