// korvan.cpp: start-up, the title, the turn loop and the exit.
#include "korvan.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "computer.h"
#include "ending_tables.h"
#include "game.h"
#include "game_in_play.h"
#include "input.h"
#include "layout.h"
#include "menus.h"
#include "output.h"
#include "pdn_file.h"
#include "platform.h"
#include "preferences.h"
#include "record.h"
#include "resume.h"
#include "save.h"
#include "settings.h"
#include "slide.h"
#include "sound.h"

#if !KORVAN_DESKTOP
#include <SDL/SDL_mixer.h>
#endif
// The browser's SDL starts no event thread.
#ifndef SDL_INIT_EVENTTHREAD
#define SDL_INIT_EVENTTHREAD 0
#endif

// A descriptor 0, 1 or 2 left closed by whoever started the game would be taken by the next
// file the game or a library opens, such as the X connection, and the log would be written
// into it: each closed one is opened onto /dev/null first.
static void open_standard_descriptors()
{
    for (int descriptor = 0; descriptor <= 2; descriptor++) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
}

void open_log()
{
    open_standard_descriptors();
    setvbuf(stdout, NULL, _IOLBF, BUFSIZ);
    signal(SIGPIPE, SIG_IGN);
    open_platform();
}

// 1 when the directory can be entered; otherwise 0, with the reason in errno.
static int can_enter(const char* directory)
{
    struct stat status;
    if (stat(directory, &status) != 0)
        return 0;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return 0;
    }
    return access(directory, X_OK) == 0;
}

// Started anywhere but beside img/, the game would show a black window: a desktop player is told
// why, and how to start it.
static void check_picture_directory()
{
    const char* directory = next_picture_directory();
    if (can_enter(directory))
        return;
    fprintf(stderr,
            "Korvan: cannot enter the picture directory %s (%s): start Korvan from the directory "
            "that holds img/, or with the installed launcher korvan\n",
            directory, strerror(errno));
    exit(1);
}

void open_chosen_layout()
{
    // Temporaries of killed saves go once, here: a save touches only its own.
    sweep_temporaries();
    switch_resolution();
    keep_events();
    restore_kept_display();
}

void start_up(int argument_count)
{
    // A wrong value of either switch ends the program before any window opens.
    // Levels 4 and 5 think longer than the console could, with the endings' tables beside the
    // save; its three stay as they are.
    offer_levels_up_to(desktop_build ? 5 : 3);
    set_before_search(ready_ending_tables);
    read_computer_switch();
    read_players_switch();
    read_side_switches();
    // The desktop's computer varies its moves by a seed; the console's plays as it always has.
    if (desktop_build)
        read_seed_switch();
    set_computer_level(starting_level);
    set_chosen_side(starting_side);
    set_board_turned(starting_turned);
    // The console shows no record: it keeps none, and its take-back costs what it did.
    record_moves(desktop_build);
    // A desktop computer game's log shows each move and the result in the notation, as the
    // record keeps them. The browser's log is its console, which no player reads: it stays as
    // it was.
    log_moves(desktop_build && !KORVAN_WEB);
    // One argument, whatever it says, starts the large layout.
    if (argument_count == 2)
        start_in_large_layout();
    // Every way out keeps a computer game on the desktop, the display's loss too.
    set_way_out(leave_game);
    set_last_words(keep_for_next_start);
    // A computer game kept when the game was left brings back its layout and level.
    locate_save_file();
    read_kept_game();
    if (desktop_build) {
        read_preferences();
        if (starting_level > 0)
            offer_preferences();
        set_wait_task(settle_sound);
    }
    if (desktop_build)
        check_picture_directory();
    check_display();
    watch_window();

#if KORVAN_DESKTOP
    // The desktop game plays no sound and uses no timer: it opens no audio device and starts
    // neither SDL's timer nor its event thread, so that nothing runs while it waits for a key.
    // It reads keys, never composed text: an empty compose table spares the 600 KB that X's input
    // method would otherwise parse out of the locale's Compose file.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    // On sdl12-compat (SDL 1.2 on SDL 2) the window's picture would go through OpenGL: 90 MB
    // more and a renderer's threads, for a game that draws every pixel at its window's size.
    // SDL 2's software renderer and a plain X framebuffer show it the same way. A player's own
    // setting of either wins; classic SDL 1.2 reads neither.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    // SDL 2 drops the click that brings its window into focus, which classic SDL 1.2 and every
    // other desktop program keep: a player coming from another window clicks a unit once.
    setenv("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1", 0);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    TTF_Init();
#else
    Uint32 subsystems = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK |
                        SDL_INIT_EVENTTHREAD;
    SDL_Init(subsystems);
    TTF_Init();
    // The page opens its audio, as the desktop does, only when a sound is first played.
    if (!KORVAN_WEB)
        Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128);
#endif

    open_chosen_layout();

    SDL_WM_SetCaption("Korvan", "Korvan");
    SDL_RWops* icon_file = is_regular_file("img/icon.bmp") ? SDL_RWFromFile("img/icon.bmp", "rb")
                                                             : NULL;
    if (icon_file) {
        SDL_Surface* icon = SDL_LoadBMP_RW(icon_file, 1);
        if (icon)
            SDL_WM_SetIcon(icon, NULL);
        SDL_FreeSurface(icon);
    }
    // The console has no pointer to show; the desktop's is how a game is played with the mouse.
    SDL_ShowCursor(desktop_build ? SDL_ENABLE : SDL_DISABLE);
    SDL_JoystickOpen(0);
    printf("Start Korvan 1.0.0...\n");
}

// The kept game put back is shown whole, its chosen unit marked, with the status line saying so.
static void show_resumed_game()
{
    draw_field();
    if (unit_x != 0 && (unit_x != cursor_x || unit_y != cursor_y))
        draw_cursor(unit_x, unit_y, 2);
    printf("Game: Resumed\n");
    output(winner ? "Welcome back: here is your last game, as it ended."
                  : "Welcome back: your game goes on.");
    show_game_state();
}

int start_game()
{
    set_mode(starting_mode);
    start_new_game();
    if (!resume_kept_game())
        return 0;
    // The first menu opens on Return to Game, as after the title.
    select_first_entry();
    show_resumed_game();
    return 1;
}

void title_and_menu()
{
    background(1);
    flip();
    key_loop();
    // A kept computer game goes on where it was left, without the menu.
    if (!start_game())
        first_menu();
}

void forget_everything()
{
    forget_game();
    forget_settings();
    forget_preferences();
    forget_sound();
    forget_menus();
    forget_game_in_play();
    forget_kept_game();
    forget_status_line();
    forget_input();
    forget_slides();
    forget_pdn_file();
}

// The small layout's screen of the list of moves, until M or a click closes it (Esc or the right
// button too); then the board again. The large layout shows it beside the board, where M shows
// the key to the controls instead, and back.
static void move_list_screen()
{
    if (screen_width >= 800) {
        show_keys_or_list();
        return;
    }
    show_move_list_screen();
    for (;;) {
        int button = input_button();
        if (button == KEY_MOVE_LIST || button == POINTER_PRESS || button == POINTER_RIGHT ||
            button == GP2X_BUTTON_START)
            break;
    }
    draw_field();
    show_game_state();
}

void play_command(int side)
{
    ready_for_command(side);
    Command command = command_of(0);
    input_gp2x(&command);
    Turn_report report;
    remember_board();
    take_command(side, command, &report);
    show_sliding_report(&command, &report);
    if (report.follow_pointer)
        follow_pointer(1);
    if (report.open_menu)
        menu_from_game();
    if (report.new_game) {
        new_game_entry();
        draw_field();
    }
    if (report.save_pdn)
        save_pdn_file();
    if (report.open_pdn)
        open_pdn_file();
    if (report.move_list)
        move_list_screen();
}

void play_turn()
{
    if (computer_to_move()) {
        // The panel says the computer is thinking while it does.
        Turn_report report;
        start_computer_turn(&report);
        show_turn_report(&report);
        remember_board();
        play_computer_turn(&report);
        show_sliding_report(NULL, &report);
    } else if (player == 1) {
        play_command(1);
    } else if (mode == 2 || players_side() == 2) {
        // Black by hand: two players, or the player who plays black against the computer.
        play_command(2);
    }
    show_game_state();
    // A tab is closed, never left: in the browser the game is kept after every turn, each time
    // the board or the side to move has changed, not at each step of the cursor.
    if (KORVAN_WEB) {
        static char kept[GAME_TEXT_SIZE];
        char now[GAME_TEXT_SIZE];
        size_t length = game_text(now);
        now[length] = '\0';
        if (strcmp(now, kept) != 0 && keep_for_next_start())
            strcpy(kept, now);
    }
}
