// harness.cpp: headless SDL, a start directory of plain-coloured pictures, presses and pixels.
#include "harness.h"

#include "window.h"

#include <SDL/SDL_ttf.h>
#include <png.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "computer.h"
#include "game.h"
#include "game_in_play.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "platform.h"
#include "preferences.h"
#include "presses.h"
#include "resume.h"
#include "save.h"
#include "settings.h"
#include "menus.h"

int flips;
std::function<void()> on_flip;
int refused_width;
int toggle_answer = -1;

// Every flip of the game is counted, and a test may look at the screen just before it.
extern "C" int __real_SDL_Flip(SDL_Surface* surface);
extern "C" int __wrap_SDL_Flip(SDL_Surface* surface)
{
    if (on_flip)
        on_flip();
    flips++;
    return __real_SDL_Flip(surface);
}

extern "C" SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
extern "C" SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    if (refused_width && width == refused_width) {
        SDL_SetError("No video mode large enough for %dx%d", width, height);
        return nullptr;
    }
    return __real_SDL_SetVideoMode(width, height, bpp, flags);
}

extern "C" int __real_SDL_WM_ToggleFullScreen(SDL_Surface* surface);
extern "C" int __wrap_SDL_WM_ToggleFullScreen(SDL_Surface* surface)
{
    if (toggle_answer >= 0)
        return toggle_answer;
    return __real_SDL_WM_ToggleFullScreen(surface);
}

void set_display_fullscreen(int on)
{
    int answer = toggle_answer;
    toggle_answer = 1;
    set_fullscreen(on);
    toggle_answer = answer;
}

// Name, colour. Values survive the 16-bit screen's 5-6-5 pixels unchanged.
static const struct {
    const char* name;
    Colour colour;
} picture_colours[] = {
    {"title.png", {200, 0, 0}},        {"loading.png", {0, 0, 200}},
    {"background.png", {96, 96, 96}},  {"white.png", {248, 248, 248}},
    {"black.png", {16, 16, 16}},       {"unit_1.png", {248, 128, 0}},
    {"unit_2.png", {248, 200, 0}},     {"unit_3.png", {128, 0, 128}},
    {"unit_4.png", {200, 0, 200}},     {"cursor.png", {0, 200, 200}},
    {"unit.png", {0, 128, 64}},        {"delete_text.png", {64, 0, 0}},
    {"menu.png", {0, 64, 0}},          {"arrow.png", {248, 0, 96}},
    {"config.png", {0, 0, 64}},        {"mode.png", {128, 128, 0}},
    {"resolution.png", {0, 128, 128}}, {"fullscreen.png", {128, 64, 0}},
    {"exit.png", {64, 128, 0}},        {"singleplayer.png", {200, 128, 128}},
    {"multiplayer.png", {128, 200, 128}}, {"320x240.png", {128, 128, 200}},
    {"800x600.png", {200, 200, 128}},  {"on.png", {128, 200, 200}},
    {"off.png", {200, 128, 200}},
    // A computer game's own: the marks over squares, the winner's banner, the levels, the exit.
    {"mark_left.png", {160, 80, 0}},   {"mark_taken.png", {224, 32, 32}},
    {"mark_step.png", {32, 224, 96}},  {"mark_capture.png", {240, 96, 240}},
    {"white_wins.png", {232, 232, 160}}, {"black_wins.png", {80, 0, 40}},
    {"level_1.png", {40, 80, 160}},    {"level_2.png", {80, 40, 160}},
    {"level_3.png", {160, 40, 80}},    {"level_4.png", {40, 160, 80}},
    {"level_5.png", {80, 160, 40}},    {"exit_confirm.png", {24, 48, 72}},
    // A desktop computer game's buttons for the mouse.
    {"button_take_back.png", {48, 96, 144}}, {"button_hint.png", {144, 96, 48}},
    {"button_menu.png", {96, 144, 48}},
    // A desktop computer game's configuration menu with its rows of sound and slides.
    {"config_preferences.png", {0, 32, 96}}, {"sound.png", {96, 0, 32}},
    {"slides.png", {32, 96, 0}},       {"sound_on.png", {224, 160, 96}},
    {"sound_off.png", {96, 160, 224}}, {"slides_on.png", {160, 224, 96}},
    {"slides_off.png", {224, 96, 160}},
};

Colour picture_colour(const std::string& name)
{
    for (const auto& picture : picture_colours)
        if (name == picture.name)
            return picture.colour;
    ADD_FAILURE() << "no test picture " << name;
    return {0, 0, 0};
}

static void write_plain_png(const std::string& path, const std::string& name, int w, int h)
{
    Colour colour = picture_colour(name);
    // One row, copied down the picture: every test's set-up writes these, unoptimised in the
    // sanitized build.
    std::vector<png_byte> row(size_t(w) * 3);
    for (int x = 0; x < w; x++) {
        row[x * 3] = png_byte(colour.r);
        row[x * 3 + 1] = png_byte(colour.g);
        row[x * 3 + 2] = png_byte(colour.b);
    }
    std::vector<png_byte> pixels(row.size() * h);
    for (int y = 0; y < h; y++)
        memcpy(&pixels[row.size() * y], row.data(), row.size());
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGB;
    EXPECT_TRUE(png_image_write_to_file(&image, (path + "/" + name).c_str(), 0, pixels.data(), 0,
                                        nullptr))
        << name << ": " << image.message;
}

void write_picture_set(const std::string& start_directory)
{
    for (auto [directory, layout] : {std::pair{"img/320x240", &small_layout_values},
                                     std::pair{"img/800x600", &large_layout_values}}) {
        std::string dir = start_directory + "/" + directory;
        std::filesystem::create_directories(dir + "/img");
        for (const char* name : {"title.png", "loading.png", "background.png", "menu.png", "config.png",
                                 "exit_confirm.png", "config_preferences.png"})
            write_plain_png(dir, name, layout->screen_width, layout->screen_height);
        for (const char* name : {"white.png", "black.png", "unit_1.png", "unit_2.png", "unit_3.png",
                                 "unit_4.png", "cursor.png", "unit.png", "mark_left.png",
                                 "mark_taken.png", "mark_step.png", "mark_capture.png"})
            write_plain_png(dir, name, layout->place_size, layout->place_size);
        for (const char* name : {"white_wins.png", "black_wins.png"})
            write_plain_png(dir, name, layout->banner_w, layout->banner_h);
        for (const char* name : {"button_take_back.png", "button_hint.png", "button_menu.png"})
            write_plain_png(dir, name, layout->button_w, layout->button_h);
        write_plain_png(dir, "delete_text.png", layout->info_text_w, layout->info_text_h);
        write_plain_png(dir, "arrow.png", 10, 8);
        for (const char* name : {"mode.png", "resolution.png", "fullscreen.png", "exit.png",
                                 "singleplayer.png", "multiplayer.png", "320x240.png",
                                 "800x600.png", "on.png", "off.png", "level_1.png", "level_2.png",
                                 "level_3.png", "level_4.png", "level_5.png", "sound.png",
                                 "slides.png", "sound_on.png", "sound_off.png", "slides_on.png",
                                 "slides_off.png"})
            write_plain_png(dir, name, 24, 10);
        std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        dir + "/font.ttf");
        SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xff0000, 0xff00, 0xff, 0);
        SDL_SaveBMP(icon, (dir + "/img/icon.bmp").c_str());
        SDL_FreeSurface(icon);
    }
}

std::string make_start_directory()
{
    char name[] = "/tmp/korvan-test-XXXXXX";
    std::string directory = mkdtemp(name);
    write_picture_set(directory);
    EXPECT_EQ(0, chdir(directory.c_str()));
    return directory;
}

void install_layout(int width)
{
    screen_width = width == 800 ? 320 : 0;
    switch_resolution();
}

static Uint32 screen_pixel(int x, int y)
{
    const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    return reinterpret_cast<const Uint16*>(row)[x];
}

static Uint32 mapped(const Colour& colour)
{
    return SDL_MapRGB(screen->format, colour.r, colour.g, colour.b);
}

bool shows(int x, int y, const std::string& picture)
{
    return screen_pixel(x, y) == mapped(picture_colour(picture));
}

std::string picture_at(int x, int y)
{
    Uint32 pixel = screen_pixel(x, y);
    for (const auto& picture : picture_colours)
        if (pixel == mapped(picture.colour))
            return picture.name;
    Uint8 r, g, b;
    SDL_GetRGB(pixel, screen->format, &r, &g, &b);
    std::ostringstream text;
    text << "?(" << int(r) << "," << int(g) << "," << int(b) << ")";
    return text.str();
}

std::string picture_on_square(int x, int y)
{
    return picture_at(field_start_x + place_size * (x - 1) + 1, field_start_y + place_size * (y - 1) + 1);
}

std::string square_picture(int x, int y)
{
    if ((x + y) % 2 == 0)
        return "white.png";
    int code = field[x][y];
    return code == 0 ? "black.png" : "unit_" + std::to_string(code) + ".png";
}

Shown_messages::Shown_messages()
{
    on_flip = [this] {
        if (status_line[0] && (list.empty() || list.back() != status_line))
            list.push_back(status_line);
    };
}

Shown_messages::~Shown_messages()
{
    on_flip = nullptr;
}

int pixels_unlike(int x, int y, int w, int h, const std::string& picture)
{
    int count = 0;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            count += !shows(i, j, picture);
    return count;
}

void press(std::initializer_list<int> buttons)
{
    push_presses(buttons.begin(), buttons.size());
}

void press_key(SDLKey key)
{
    int press = -int(key);
    push_presses(&press, 1);
}

static int queued_events()
{
    SDL_Event events[8];
    return SDL_PeepEvents(events, 8, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

struct Button_feeder::State {
    std::vector<std::vector<int>> batches;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::thread thread;
};

Button_feeder::Button_feeder(std::vector<std::vector<int>> batches) : state(new State)
{
    state->batches = std::move(batches);
    state->thread = std::thread([s = state] {
        using namespace std::chrono_literals;
        for (size_t i = 0; i < s->batches.size(); i++) {
            const std::vector<int>& batch = s->batches[i];
            // A batch goes in once the queue has stayed empty for a moment: the reader that took
            // the last one has returned by then, so the two never meet in one batch.
            for (int quiet = 0; quiet < 3 && !s->stop;) {
                std::this_thread::sleep_for(10ms);
                quiet = queued_events() == 0 ? quiet + 1 : 0;
            }
            if (s->stop)
                return;
            // Done as the last batch goes in: the reader may take it and its test ask before
            // this thread runs again.
            if (i + 1 == s->batches.size())
                s->done = true;
            push_presses(batch.data(), batch.size());
        }
        s->done = true;
    });
}

bool Button_feeder::done() const
{
    return state->done;
}

Button_feeder::~Button_feeder()
{
    state->stop = true;
    state->thread.join();
    delete state;
}

void clear_game()
{
    new_game();
    fill_array(EMPTY);
    unit_x = unit_y = moved_x = moved_y = beat_k = 0;
}

static bool exit_refused;

static void fail_on_exit()
{
    if (exit_refused) {
        fprintf(stderr, "The game ended the process in the middle of a test\n");
        _exit(1);
    }
}

void refuse_exit(bool on)
{
    static bool registered = false;
    if (!registered)
        std::atexit(fail_on_exit);
    registered = true;
    exit_refused = on;
}

std::string log_of(const std::function<void()>& statement)
{
    fflush(stdout);
    testing::internal::CaptureStdout();
    statement();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

std::string opening_log()
{
    start_new_game();
    std::string log;
    auto keep = [&log](const Turn_report& report) {
        for (int s = 0; s < report.count; s++)
            if (report.steps[s].kind == STEP_LOG)
                log += report.steps[s].line;
    };
    const char letters[] = "scsmn";
    const int squares[][2] = {{2, 3}, {0, 0}, {3, 4}, {0, 0}, {0, 0}};
    for (int i = 0; letters[i]; i++) {
        ready_for_command(1);
        Command command = command_of(letters[i]);
        command.square_x = squares[i][0];
        command.square_y = squares[i][1];
        Turn_report report;
        take_command(1, command, &report);
        keep(report);
    }
    Turn_report report;
    start_computer_turn(&report);
    keep(report);
    play_computer_turn(&report);
    keep(report);
    return log;
}

void name_save_file(const std::string& path)
{
    free(save_path);
    save_path = strdup(path.c_str());
}

std::string file_bytes(const std::string& path)
{
    if (!std::ifstream(path))
        return "<missing>";
    return file_text(path);
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

static void drop_queued_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

void Headless::SetUp()
{
    start_directory = make_start_directory();
    forget_everything(); // nothing left by a test before
    desktop_build = 1;
    offer_levels_up_to(5);
    set_before_search(nullptr);
    refused_width = 0;
    toggle_answer = -1;
    on_flip = nullptr;
    locate_save_file();
    install_layout(320);
    flips = 0;
    drop_queued_events();
}

void Headless::TearDown()
{
    on_flip = nullptr;
    drop_queued_events();
    EXPECT_EQ(0, chdir("/"));
    std::filesystem::remove_all(start_directory);
}

int start_from_kept_game(std::string* error, std::string* log)
{
    forget_everything();
    desktop_build = 1;
    offer_levels_up_to(5); // as a desktop's start-up does
    computer_level = 2;    // the switch's level
    screen_width = 0;      // no argument: the small layout
    return_to_start_directory();
    testing::internal::CaptureStderr();
    read_kept_game();
    std::string said = testing::internal::GetCapturedStderr();
    if (error)
        *error = said;
    open_chosen_layout();
    int resumed = 0;
    std::string printed = log_of([&] { resumed = start_game(); });
    if (log)
        *log = printed;
    return resumed;
}
