// scripted_game.cpp: one whole game, played headless by a fixed script through the real readers,
// for a memory checker. Title, a saved game loaded, a man's capture and crowning, a king's
// capture, every configuration switch in both layouts, a save, a black capture, a load, a new
// game, then Exit Game. Usage: korvan_scripted_game RUN_DIRECTORY (the one that holds img/).
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "game.h"
#include "korvan.h"
#include "layout.h"
#include "output.h"
#include "plain_text.h"
#include "platform.h"
#include "presses.h"
#include "reader_wait.h"
#include "settings.h"

namespace {

// One batch of presses, and what must hold when the game next waits, before the batch goes in.
struct Step {
    const char* what;
    std::vector<int> buttons; // a negative number is a desktop key: -SDLK_...
    std::function<std::string()> check;
};

std::string start_directory;
std::vector<Step> script;
size_t next_step;
int failures;
int saved_stdout = -1;

// A check that the board reads as given, and the status line if a message is given.
std::function<std::string()> board_is(std::string rows, std::string message = "")
{
    return [rows, message] {
        if (board_text() != rows)
            return "the board is\n" + board_text() + "instead of\n" + rows;
        if (!message.empty() && message != status_line)
            return "the status line shows \"" + std::string(status_line) + "\", not \"" + message + "\"";
        return std::string();
    };
}

std::function<std::string()> status_is(std::string message)
{
    return [message] {
        if (message != status_line)
            return "the status line shows \"" + std::string(status_line) + "\", not \"" + message + "\"";
        return std::string();
    };
}

std::function<std::string()> width_is(int width)
{
    return [width] {
        if (screen_width != width || !screen || screen->w != width)
            return "the screen is not " + std::to_string(width) + " pixels wide";
        return std::string();
    };
}

void report(const std::string& text)
{
    fprintf(stderr, "Scripted game: %s\n", text.c_str());
    failures++;
}

// Each time a reader waits: check what the last batch did, then push the next one.
void feed()
{
    if (next_step >= script.size()) {
        report("the game waits for a press after the last step of the script");
        exit(1);
    }
    const Step& step = script[next_step++];
    if (step.check) {
        std::string failure = step.check();
        if (!failure.empty())
            report(std::string("before \"") + step.what + "\": " + failure);
    }
    push_presses(step.buttons);
}

// The log the whole script must leave, line by line.
const char* const expected_log =
    "Start Korvan 1.0.0...\n"
    "Menu: Load Game: OK!\n"
    "Game: White [3,6] beats Black [4,7]!\n"
    "Game: White [5,8] beats Black [2,5]!\n"
    "Menu: Config\n"
    "Conf: Switch Mode to Multiplayer\n"
    "Conf: Switch Resolution to 800 * 600\n"
    "Conf: Switch Fullscreen On\n"
    "Conf: Exit\n"
    "Menu: Save Game: OK!\n"
    "Game: Black [6,3] beats White [5,2]!\n"
    "Menu: Load Game: OK!\n"
    "Menu: Config\n"
    "Conf: Switch Resolution to 320 * 240\n"
    "Conf: Exit\n"
    "Menu: New Game\n"
    "Menu: Exit Game\n";

// Exit Game ends the process: what the game left open is closed here, and the run judged.
void finish()
{
    fflush(stdout);
    std::string log = file_text(start_directory + "/log.txt");
    dup2(saved_stdout, 1);
    close(saved_stdout);
    if (next_step != script.size())
        report("the game ended after " + std::to_string(next_step) + " of " +
               std::to_string(script.size()) + " steps");
    if (log != expected_log)
        report("the log is\n" + log + "instead of\n" + expected_log);
    for (TTF_Font** open : {&font, &panel_font}) {
        if (*open)
            TTF_CloseFont(*open);
        *open = nullptr;
    }
    TTF_Quit();
    SDL_Quit();
    std::filesystem::remove_all(start_directory);
    if (failures) {
        fprintf(stderr, "Scripted game: %d failures\n", failures);
        _exit(1);
    }
    fprintf(stderr, "Scripted game: %zu steps played, the log as expected\n", script.size());
}

const int up = GP2X_BUTTON_UP, down = GP2X_BUTTON_DOWN, left = GP2X_BUTTON_LEFT,
          right = GP2X_BUTTON_RIGHT, start = GP2X_BUTTON_START, b = GP2X_BUTTON_B,
          y = GP2X_BUTTON_Y, stick = GP2X_BUTTON_CLICK;

// Rows 1 to 8: a white man before a black man with an empty square behind it, a black man on the
// king's later path, a white man to step forward and a black man to take it.
const char* const loaded_board = "00010000\n"
                                 "00000000\n"
                                 "00000300\n"
                                 "00000000\n"
                                 "03000000\n"
                                 "00100000\n"
                                 "00030000\n"
                                 "00000000\n";

void write_script()
{
    std::string after_capture = "00010000\n"
                                "00000000\n"
                                "00000300\n"
                                "00000000\n"
                                "03000000\n"
                                "00000000\n"
                                "00000000\n"
                                "00002000\n";
    std::string after_king = "00010000\n"
                             "00000000\n"
                             "00000300\n"
                             "20000000\n"
                             "00000000\n"
                             "00000000\n"
                             "00000000\n"
                             "00000000\n";
    std::string after_black = "00040000\n"
                              "00000000\n"
                              "00000000\n"
                              "20000000\n"
                              "00000000\n"
                              "00000000\n"
                              "00000000\n"
                              "00000000\n";
    std::string new_game_board = new_game_rows;
    script = {
        {"START on the title", {start}, nullptr},
        {"Load Game", {down, down, down, b}, nullptr},
        // The cursor stands on (1, 1): to the white man on (3, 6), over the black man to (5, 8).
        {"right", {right}, board_is(loaded_board)},
        {"right", {right}, nullptr},
        {"down", {down}, nullptr},
        {"down", {down}, nullptr},
        {"down", {down}, nullptr},
        {"down", {down}, nullptr},
        {"down", {down}, nullptr},
        {"choose", {stick}, nullptr},
        {"right", {right}, status_is("Choosed unit!")},
        {"right", {right}, nullptr},
        {"down", {down}, nullptr},
        {"down", {down}, nullptr},
        {"capture and crown", {b}, nullptr},
        {"end the turn", {y}, board_is(after_capture, "Move unit!")},
        // The computer gives the turn back: the new king goes (5, 8) to (1, 4) over (2, 5).
        {"choose the king", {stick}, status_is("Computer Player not supported!")},
        {"left", {-SDLK_LEFT}, status_is("Choosed unit!")},
        {"left", {left}, nullptr},
        {"left", {left}, nullptr},
        {"left", {left}, nullptr},
        {"up", {-SDLK_UP}, nullptr},
        {"up", {up}, nullptr},
        {"up", {up}, nullptr},
        {"up", {up}, nullptr},
        {"the king's capture", {b}, nullptr},
        {"end the turn", {GP2X_BUTTON_A, y}, board_is(after_king, "Moved unit!")},
        // The menu, on Load Game still: Config, two players, 800 x 600, full-screen (which the
        // dummy display refuses), exit, and Save Game: the next turns are played in 800 x 600.
        {"open the menu", {-SDLK_ESCAPE}, nullptr},
        {"Config", {down, b}, nullptr},
        {"two players", {b}, nullptr},
        {"800 x 600", {down, b}, [] { return std::string(mode == 2 ? "" : "not two players"); }},
        {"full-screen", {down, down, b}, width_is(800)},
        {"exit", {down, b}, nullptr},
        {"Save Game", {up, up, b}, nullptr},
        // Two players now: the white man on (4, 1) steps to (5, 2), black's man on (6, 3) takes it
        // and is crowned. The save holds the king's move as the last one, and one man's capture.
        {"to the white man", {right}, [] {
             std::string saved = board_text() + "1871400";
             if (file_text(start_directory + "/korvan.sav") != saved)
                 return "the save file holds\n" + file_text(start_directory + "/korvan.sav");
             return std::string();
         }},
        {"right", {right}, nullptr},
        {"right", {right}, nullptr},
        {"up", {up}, nullptr},
        {"up", {up}, nullptr},
        {"up", {up}, nullptr},
        {"choose", {stick}, nullptr},
        {"right", {right}, nullptr},
        {"down", {down}, nullptr},
        {"step", {b}, nullptr},
        {"end the turn", {y}, status_is("Moved Unit!")},
        {"right", {right}, status_is("Player 2...")},
        {"down", {down}, nullptr},
        {"choose", {stick}, nullptr},
        {"left", {left}, nullptr},
        {"left", {left}, nullptr},
        {"up", {up}, nullptr},
        {"up", {up}, nullptr},
        {"capture and crown", {b}, nullptr},
        {"end the turn", {y}, board_is(after_black, "Move unit!")},
        {"open the menu", {start}, status_is("Player 1...")},
        {"Load Game", {down, b}, nullptr},
        {"open the menu", {start}, board_is(after_king)},
        {"Config", {down, b}, nullptr},
        {"back to 320 x 240", {down, b}, width_is(800)},
        {"exit", {up, b}, width_is(320)},
        {"New Game", {up, up, up, b}, nullptr},
        {"open the menu", {start}, board_is(new_game_board)},
        {"Exit Game", {down, down, down, down, b}, nullptr},
    };
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        fprintf(stderr, "Usage: %s RUN_DIRECTORY\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // A start directory of its own, with the real pictures and a saved game to load.
    char name[] = "/tmp/korvan-scripted-XXXXXX";
    if (!mkdtemp(name)) {
        perror("mkdtemp");
        return 2;
    }
    start_directory = name;
    std::filesystem::copy(std::string(argv[1]) + "/img", start_directory + "/img",
                          std::filesystem::copy_options::recursive);
    std::ofstream(start_directory + "/korvan.sav") << loaded_board << "1880000";
    if (chdir(start_directory.c_str()) != 0) {
        perror("chdir");
        return 2;
    }

    write_script();
    on_reader_wait = feed;
    fflush(stdout);
    saved_stdout = dup(1);
    int log = open((start_directory + "/log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, 1);
    close(log);
    atexit(finish);

    // As the program runs: start-up in the small layout, the title, then the turn loop.
    start_up(1);
    title_and_menu();
    for (;;)
        play_turn();
}
