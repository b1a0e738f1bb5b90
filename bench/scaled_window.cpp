// scaled_window.cpp: the benchmark's scaled window: a square's redraw in an 800 x 600 window and
// in full-screen on a 3840 x 2160 screen, the whole board there, and the wait for a key with the
// picture scaled; in a child on a virtual X screen (Xvfb) of its own.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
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
#include "input.h"
#include "layout.h"
#include "measure.h"
#include "output.h"
#include "platform.h"
#include "preferences.h"
#include "sound.h"
#include "window.h"

static const int screen_4k_width = 3840, screen_4k_height = 2160;

// A line to the parent of the operation's times in milliseconds: "NAME ms ms ms...".
static void print_times(const char* name, int runs, void (*operation)())
{
    std::string times = name;
    for (int i = 0; i < runs; i++) {
        auto start = Clock::now();
        operation();
        times += format(" %.4f", seconds_since(start) * 1000);
    }
    fprintf(report, "%s\n", times.c_str());
    fflush(report);
}

static void draw_one_square()
{
    draw_place(2, 3);
}

// The whole board shown again from the picture, as an exposure or a resize shows it.
static void show_whole_picture()
{
    SDL_Rect all = {0, 0, Uint16(screen->w), Uint16(screen->h)};
    present_picture(&all);
}

int scaled_window(const char* start_directory, int runs)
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
    if (!screen)
        return 1;
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    fprintf(report, "driver %s\n", driver);
    new_game();
    draw_field();
    print_times("place_window", runs, draw_one_square);
    print_times("field_window", runs < 30 ? runs : 30, draw_field);
    fprintf(report, "resident_window %ld\n", memory_kilobytes("VmRSS"));
    if (!set_fullscreen(1))
        return 1;
    int width, height;
    SDL_Surface* shown = SDL_GetVideoSurface();
    width = shown ? shown->w : 0;
    height = shown ? shown->h : 0;
    fprintf(report, "full_screen %d × %d\n", width, height);
    draw_field();
    print_times("place_full_screen", runs, draw_one_square);
    print_times("field_full_screen", runs < 30 ? runs : 30, draw_field);
    print_times("shown_full_screen", runs < 30 ? runs : 30, show_whole_picture);
    fprintf(report, "resident_full_screen %ld\n", memory_kilobytes("VmRSS"));
    // The title's wait, the picture scaled over the whole screen, until the parent ends it. It
    // begins with a capture's sound, as a desktop computer game's wait after a move does: the
    // parent measures from a second on, sound on and nothing playing.
    offer_preferences();
    set_sound_on(1);
    set_wait_task(settle_sound);
    play_sound(SOUND_CAPTURE);
    fprintf(report, "waiting\n");
    fflush(report);
    key_loop();
    return 0;
}

// utime + stime of a process, in clock ticks, from /proc/PID/stat.
static long process_ticks(pid_t pid)
{
    std::string text = file_text("/proc/" + std::to_string(pid) + "/stat");
    size_t end = text.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::vector<std::string> fields;
    size_t at = end + 2;
    while (at < text.size()) {
        size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos)
            break;
        at = space + 1;
    }
    // After the name: state is field 3, utime 14 and stime 15.
    if (fields.size() < 13)
        return -1;
    return atol(fields[11].c_str()) + atol(fields[12].c_str());
}

static void not_measured(const std::string& why)
{
    rows.push_back({"scaled window (X): draw_place, full-screen 3840 × 2160", "—", "—", "—", "—",
                    "≤ 4x the 800 × 600 window", "not measured: " + why});
}

void measure_scaled_window(const std::string& start_directory)
{
    progress("scaled window on a 3840 x 2160 virtual X screen");
    std::string display;
    pid_t xvfb = start_xvfb(screen_4k_width, screen_4k_height, &display);
    if (xvfb < 0) {
        not_measured("no Xvfb");
        return;
    }
    Child child = spawn_child_on(display, {"--scaled-window", start_directory,
                                           std::to_string(settings.small_runs)});
    std::vector<std::string> lines;
    char line[1 << 16];
    while (child.out && fgets(line, sizeof line, child.out)) {
        line[strcspn(line, "\n")] = '\0';
        lines.push_back(line);
        if (lines.back() == "waiting")
            break;
    }
    double waiting_percent = -1;
    if (!lines.empty() && lines.back() == "waiting") {
        // A second for the wait to settle, then the process's processor time over the wait.
        sleep(1);
        long ticks_before = process_ticks(child.pid);
        sleep(settings.wait_seconds);
        long ticks_after = process_ticks(child.pid);
        if (ticks_before >= 0 && ticks_after >= 0)
            waiting_percent = percent_of_core(ticks_after - ticks_before, settings.wait_seconds);
    }
    kill(child.pid, SIGTERM);
    child_lines(child);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);

    std::vector<double> place_window, field_window, place_full, field_full, shown_full;
    std::string driver, full_size;
    long resident_window = -1, resident_full = -1;
    for (const std::string& text : lines) {
        if (text.compare(0, 13, "place_window ") == 0)
            place_window = numbers_of(text);
        else if (text.compare(0, 13, "field_window ") == 0)
            field_window = numbers_of(text);
        else if (text.compare(0, 18, "place_full_screen ") == 0)
            place_full = numbers_of(text);
        else if (text.compare(0, 18, "field_full_screen ") == 0)
            field_full = numbers_of(text);
        else if (text.compare(0, 18, "shown_full_screen ") == 0)
            shown_full = numbers_of(text);
        else if (text.compare(0, 16, "resident_window ") == 0)
            resident_window = atol(text.c_str() + 16);
        else if (text.compare(0, 21, "resident_full_screen ") == 0)
            resident_full = atol(text.c_str() + 21);
        else if (text.compare(0, 7, "driver ") == 0)
            driver = text.substr(7);
        else if (text.compare(0, 12, "full_screen ") == 0)
            full_size = text.substr(12);
    }
    if (place_window.empty() || field_window.empty() || place_full.empty() || field_full.empty()) {
        not_measured("the child on the virtual screen failed");
        return;
    }
    double window_ms = median(place_window), full_ms = median(place_full);
    double field_ms = median(field_full), field_window_ms = median(field_window);
    rows.push_back({"scaled window (X): draw_place, 800 × 600 window", show_ms(window_ms),
                    spread(place_window, show_ms), "—", "—", "—", "—"});
    rows.push_back({"scaled window (X): draw_field, 800 × 600 window", show_ms(field_window_ms),
                    spread(field_window, show_ms), "—", "—", "—", "—"});
    double ratio = full_ms / window_ms;
    rows.push_back({"scaled window (X): draw_place, full-screen 3840 × 2160", show_ms(full_ms),
                    spread(place_full, show_ms), "800 × 600 window: " + show_ms(window_ms),
                    format("%.2fx", ratio), "≤ 4x", ratio <= 4 ? "met" : "MISSED"});
    rows.push_back({"scaled window (X): draw_field, full-screen 3840 × 2160", show_ms(field_ms),
                    spread(field_full, show_ms), "800 × 600 window: " + show_ms(field_window_ms),
                    format("%.2fx", field_ms / field_window_ms), "< 16.7 ms (a frame at 60 Hz)",
                    field_ms < 16.7 ? "met" : "MISSED"});
    if (!shown_full.empty()) {
        double shown_ms = median(shown_full);
        rows.push_back({"scaled window (X): the whole board shown again, full-screen 3840 × 2160",
                        show_ms(shown_ms), spread(shown_full, show_ms), "—", "—",
                        "< 16.7 ms (a frame at 60 Hz)", shown_ms < 16.7 ? "met" : "MISSED"});
    }
    // The window's own pixels and the game's picture, and full-screen the picture drawn again
    // three times as large.
    if (resident_window > 0)
        rows.push_back({"scaled window (X): resident memory, 800 × 600 window (VmRSS)",
                        format("%.1f MB", resident_window / 1024.0), "— (1 run)", "—", "—", "—",
                        "—"});
    if (resident_full > 0)
        rows.push_back({"scaled window (X): resident memory, full-screen 3840 × 2160 (VmRSS)",
                        format("%.1f MB", resident_full / 1024.0), "— (1 run)", "—", "—", "—",
                        "—"});
    if (waiting_percent >= 0)
        rows.push_back({"scaled window (X): waiting on the title, full-screen 3840 × 2160",
                        show_percent(waiting_percent), "— (1 run)", "—", "—", "0.00 %",
                        waiting_percent == 0 ? "met" : "MISSED"});
    notes.push_back(format("Scaled window: a child on Xvfb's %d × %d × 24 screen (SDL's %s "
                           "driver), the 800 × 600 layout; full-screen at %s, the picture drawn "
                           "again three times as large from the larger set of pictures, that "
                           "scaled 1.2 times by pixman (bilinear) and presented with "
                           "SDL_UpdateRect, the X server's copy included; the 800 × 600 window is "
                           "the picture's own size, copied by pixman at 1:1. draw_place of one "
                           "square %d times in each; draw_field %d times in each; the wait over "
                           "%d s, from a second after a capture's sound began (sound on, SDL's "
                           "dummy audio device).",
                           screen_4k_width, screen_4k_height, driver.c_str(), full_size.c_str(),
                           settings.small_runs, settings.small_runs < 30 ? settings.small_runs : 30,
                           settings.wait_seconds));
}
