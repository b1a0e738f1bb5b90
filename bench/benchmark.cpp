// benchmark.cpp: how fast Korvan draws, moves, saves and waits, and how much memory it keeps,
// each measured beside the bare work it cannot avoid, on the real pictures. Prints one table;
// each subject measures its rows in a file of its own (benchmark.h).
//
//   korvan_benchmark [--quick] [--pictures DIR]
//
// Two more modes are the benchmark's own children: --bare-wait starts up as the game does and
// only sleeps; --scripted-game plays a whole game and then a long run of commands;
// --scaled-window draws in a window scaled on the X screen that DISPLAY names.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

#include "benchmark.h"
#include "korvan.h"
#include "layout.h"
#include "measure.h"
#include "preferences.h"
#include "settings.h"

// Runs the benchmark from its arguments to the printed report. main first hands the three child
// modes to their own functions; otherwise it reads the options into the shared settings, copies
// the pictures into a temporary directory and starts the game there. The measuring functions then
// run in a fixed order, and the heading, table and notes are printed after the last of them. The
// temporary directory is deleted at the end.
static std::string make_start_directory()
{
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp puts the name it chose in place of the six X's.
    char name[] = "/tmp/korvan-benchmark-XXXXXX";
    if (!mkdtemp(name))
        return "";
    std::error_code error;
    // With an error_code the copy reports failure here instead of throwing, so the partial copy
    // can be removed before returning the empty string that main takes as failure.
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
    // The first field is the average over one minute: "0.52 0.40 0.31 ..." gives "0.52". Without a
    // space, find gives npos and the whole text is returned.
    return text.substr(0, text.find(' '));
}

static std::string processor_name()
{
    std::istringstream text(file_text("/proc/cpuinfo"));
    std::string line;
    // The first match is enough, even when the file has an entry for each processor. The + 2 skips
    // the colon and the space after it.
    while (std::getline(text, line))
        if (line.compare(0, 10, "model name") == 0)
            return line.substr(line.find(':') + 2);
    // Some processors' cpuinfo has no "model name" line.
    return "unknown processor";
}

static void print_heading(const std::string& command, const std::string& load_at_start)
{
    struct utsname system;
    uname(&system);
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // Read here, after the measurements, because main prints the heading only once they are done.
    std::string load_at_end = load_average();
    // With 4 processors, a load of 4.00 at both ends is not busy, but 4.01 at either end is.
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
    // The subjects have already added their notes, so this one goes in at the front and the next
    // at begin() + 1, which keeps the two general notes first and in this order.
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
    // The computer's moves of every run the same: no variety.
    setenv("KORVAN_SEED", "0", 0);
    silence_game_log();

    if (argc == 4 && strcmp(argv[1], "--bare-wait") == 0)
        return bare_wait(argv[2], atof(argv[3]));
    if (argc == 4 && strcmp(argv[1], "--scripted-game") == 0)
        return scripted_game(argv[2], atol(argv[3]));
    if (argc == 4 && strcmp(argv[1], "--scaled-window") == 0)
        return scaled_window(argv[2], atoi(argv[3]));
    if (argc == 4 && strcmp(argv[1], "--slides") == 0)
        return slides_child(argv[2], atoi(argv[3]));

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
    // The rows time a board that stands still; the slides have rows of their own (slides.cpp).
    set_slides_on(0);
    if (!screen) {
        fprintf(stderr, "korvan_benchmark: no video mode\n");
        return 1;
    }

    measure_drawing();
    measure_move_commands();
    measure_pointer_motion();
    measure_computer_game();
    measure_save_and_load();
    double bare_peak_kilobytes = measure_waits(start_directory);
    measure_memory(start_directory, bare_peak_kilobytes);
    measure_scaled_window(start_directory);
    measure_slides(start_directory);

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
