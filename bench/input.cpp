// input.cpp: the benchmark's input: the processor time the readers take while they wait for a
// button, the title's and a turn's, each beside a bare program that starts up as the game does
// and only sleeps.
#include <SDL/SDL.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "benchmark.h"
#include "game.h"
#include "input.h"
#include "korvan.h"
#include "layout.h"
#include "measure.h"
#include "platform.h"
#include "game_in_play.h"
#include "preferences.h"
#include "sound.h"

// ---------------------------------------------------------------------------------------------
// Processor time of this process and its threads, from /proc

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

// ---------------------------------------------------------------------------------------------
// The bare program, a child that the waits run beside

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
int bare_wait(const char* start_directory, double seconds)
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

double measure_waits(const std::string& start_directory)
{
    Wait_runs title, turn, sounded;
    int left_open = 0, opened = 0;
    for (int run = 0; run < settings.wait_runs; run++) {
        progress(format("waiting for a button: title, turn and turn after a sound, run %d of %d "
                        "(%d s each)",
                        run + 1, settings.wait_runs, settings.wait_seconds)
                     .c_str());
        wait_beside_bare(title, start_directory, GP2X_BUTTON_START, [] {}, [] { key_loop(); });
        wait_beside_bare(turn, start_directory, GP2X_BUTTON_RIGHT, new_game,
                         [] { play_command(1); });
        // A desktop computer game with sound on: a capture's sound has played to its end, and
        // the device it opened is still open as the reader starts to wait, as after any move.
        wait_beside_bare(sounded, start_directory, GP2X_BUTTON_RIGHT, [&opened] {
            new_game();
            offer_preferences();
            set_sound_on(1);
            set_wait_task(settle_sound);
            play_sound(SOUND_CAPTURE);
            opened += sound_device_open();
            SDL_Delay(700);
        }, [] { play_command(1); });
        left_open += sound_device_open();
        forget_sound();
        forget_preferences();
        set_wait_task(nullptr);
    }
    wait_rows(format("title wait %d s (key_loop)", settings.wait_seconds), title);
    wait_rows(format("turn wait %d s (play_command)", settings.wait_seconds), turn);
    wait_rows(format("turn wait %d s after a capture's sound, sound on", settings.wait_seconds),
              sounded);
    notes.push_back(format("The wait after a sound: the capture's sound (0.24 s) played on SDL's "
                           "dummy audio device, opened in %d of %d runs, 0.7 s before the wait; "
                           "the reader's wait closed the device in %d of them.",
                           opened, settings.wait_runs, opened - left_open));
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
    return median(peaks);
}
