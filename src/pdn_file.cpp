// pdn_file.cpp: the PDN file written and read beside the save, by the save's own safe writing.
// The directory is listed with 64-bit offsets and inode numbers even on a 32-bit machine, as the
// save's is: without them readdir fails on file systems that hand out larger ones.
#define _FILE_OFFSET_BITS 64
#include "pdn_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <unistd.h>

#include "desktop.h"
#include "engine.h"
#include "game_in_play.h"
#include "output.h"
#include "pdn.h"
#include "record.h"
#include "save.h"

static char* named_file;

#if KORVAN_WEB
#include <emscripten.h>

// In the page, Ctrl+S and Ctrl+O are the game's, not the browser's (whose page saving and
// opening mean nothing for a game drawn on a canvas): Save as PDN downloads the dated file, as
// the browser downloads any file, and keeps no copy; Open PDN opens the browser's file picker,
// and the file chosen is read into the page's memory and opened as the desktop opens one.
static const char web_directory[] = "/tmp";

EM_JS(void, download_pdn_file, (const char* path), {
    try {
        var name = UTF8ToString(path);
        var blob = new Blob([FS.readFile(name)], {type: "application/octet-stream"});
        var link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = name.substring(name.lastIndexOf("/") + 1);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    } catch (error) {
        console.warn("Korvan: the download: " + error);
    }
})

// The file the player chooses, copied into the page's memory: its path there (free it), or NULL
// when none was chosen. The game waits while the picker is open. A browser shows its picker only
// right after a key or a click, which Ctrl+O is; without one, or where the picker says nothing
// of a cancel, the page's getting its focus back without a file counts as one.
EM_ASYNC_JS(char*, choose_pdn_file, (const char* directory), {
    var file = await new Promise(function(done) {
        var activation = navigator["userActivation"];
        if (activation && !activation.isActive) {
            done(null);
            return;
        }
        var input = document.createElement("input");
        input.type = "file";
        input.accept = ".pdn";
        var settled = false;
        function settle(chosen) {
            if (settled)
                return;
            settled = true;
            window.removeEventListener("focus", focused);
            done(chosen);
        }
        function focused() {
            setTimeout(function() { settle(input.files && input.files[0] || null); }, 1000);
        }
        input.addEventListener("change", function() { settle(input.files[0] || null); });
        input.addEventListener("cancel", function() { settle(null); });
        window.addEventListener("focus", focused);
        input.click();
    });
    if (!file)
        return 0;
    try {
        var bytes = new Uint8Array(await file.arrayBuffer());
        var path = UTF8ToString(directory) + "/" + (file.name.split("/").join("_") || "game.pdn");
        FS.writeFile(path, bytes);
        var size = lengthBytesUTF8(path) + 1;
        var text = _malloc(size);
        stringToUTF8(path, text, size);
        return text;
    } catch (error) {
        console.warn("Korvan: the file chosen: " + error);
        return 0;
    }
})
#endif

void forget_pdn_file()
{
    free(named_file);
    named_file = NULL;
}

int is_pdn_argument(const char* argument)
{
    size_t length = strlen(argument);
    return length > 4 && !strcmp(argument + length - 4, ".pdn");
}

void name_pdn_file(const char* path)
{
    forget_pdn_file();
    char directory[4096];
    if (path[0] != '/' && getcwd(directory, sizeof directory)) {
        named_file = static_cast<char*>(malloc(strlen(directory) + strlen(path) + 2));
        if (named_file)
            sprintf(named_file, "%s/%s", directory, path);
    } else {
        named_file = strdup(path);
    }
}

// The last part of a path, for the status line.
static const char* file_name(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static const char dated_head[] = "korvan-";

static void tags_now(Pdn_tags* tags)
{
    time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    snprintf(tags->event, sizeof tags->event, "Korvan game");
    snprintf(tags->site, sizeof tags->site, "?");
    snprintf(tags->date, sizeof tags->date, "%04d.%02d.%02d", local.tm_year + 1900,
             local.tm_mon + 1, local.tm_mday);
    snprintf(tags->round, sizeof tags->round, "-");
    if (mode == 2) {
        snprintf(tags->white, sizeof tags->white, "Player 1");
        snprintf(tags->black, sizeof tags->black, "Player 2");
    } else {
        snprintf(tags->white, sizeof tags->white, "Player");
        snprintf(tags->black, sizeof tags->black, "Korvan, level %d", computer_level);
    }
}

static char* dated_path()
{
    time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    char name[64];
    snprintf(name, sizeof name, "%s%04d-%02d-%02d-%02d%02d%02d.pdn", dated_head,
             local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
             local.tm_sec);
#if KORVAN_WEB
    char* path = static_cast<char*>(malloc(sizeof web_directory + strlen(name) + 1));
    if (path)
        sprintf(path, "%s/%s", web_directory, name);
    return path;
#else
    return path_beside_save(name);
#endif
}

int save_pdn_file()
{
    char* path = named_file ? strdup(named_file) : dated_path();
    static char text[PDN_TEXT_SIZE];
    Pdn_tags tags;
    tags_now(&tags);
    size_t length = pdn_text(&game_record, &tags, text);
    int done = path && write_file_safely(path, text, length);
    char message[160];
    snprintf(message, sizeof message, done ? "Saved as PDN: %s" : "Could not save as PDN: %s",
             path ? file_name(path) : "no directory");
    printf("PDN: Save %s: %s\n", path ? path : "", done ? "OK!" : "Failed!");
    output(message);
#if KORVAN_WEB
    if (done) {
        download_pdn_file(path);
        unlink(path);
    }
#endif
    free(path);
    return done;
}

#if !KORVAN_WEB
// The newest dated file beside the save: NULL for none.
static char* newest_dated_file()
{
    char* directory = path_beside_save(".");
    DIR* listing = directory ? opendir(directory) : NULL;
    free(directory);
    if (!listing)
        return NULL;
    char newest[256] = "";
    for (struct dirent* entry = readdir(listing); entry; entry = readdir(listing))
        if (!strncmp(entry->d_name, dated_head, strlen(dated_head)) &&
            is_pdn_argument(entry->d_name) && strlen(entry->d_name) < sizeof newest &&
            strcmp(entry->d_name, newest) > 0)
            snprintf(newest, sizeof newest, "%s", entry->d_name);
    closedir(listing);
    return newest[0] ? path_beside_save(newest) : NULL;
}
#endif

// The side that has won on the board the record ends on, as the result says: 0 when it says
// none or the board does not show it.
static int winner_on_board(const Game_record* record)
{
    int board[9][9], side;
    if (record->result != RESULT_WHITE && record->result != RESULT_BLACK)
        return 0;
    if (!replay_record(record, record->count, board, &side))
        return 0;
    int won = record->result == RESULT_WHITE ? 1 : 2;
    Engine_position position;
    set_position(&position, board, won == 1 ? 2 : 1);
    return can_move(&position) ? 0 : won;
}

int open_pdn_file()
{
#if KORVAN_WEB
    char* path = choose_pdn_file(web_directory);
    if (!path) {
        output("No PDN file chosen");
        printf("PDN: Open: Failed!\n");
        return 0;
    }
#else
    char* path = named_file ? strdup(named_file) : newest_dated_file();
#endif
    char message[PDN_ERROR_SIZE + 64];
    if (!path) {
        output("No PDN file to open: save one first, or start Korvan with one");
        printf("PDN: Open: Failed!\n");
        return 0;
    }
    // A PDN file of a long match is larger than one game: a megabyte holds thousands. Its room
    // is taken only while it is read.
    enum { MOST_FILE = 1 << 20 };
    char* text = static_cast<char*>(malloc(MOST_FILE));
    long length = text ? read_plain_file(path, text, MOST_FILE) : -1;
    static Game_record record;
    char error[PDN_ERROR_SIZE];
    int games = 0;
    int done = length >= 0 && read_pdn(text, size_t(length), &record, &games, error);
    free(text);
#if KORVAN_WEB
    // The page's copy has been read.
    unlink(path);
#endif
    if (length < 0)
        snprintf(error, sizeof error, "cannot be read: missing, unreadable or over a megabyte");
    if (!done) {
        snprintf(message, sizeof message, "%s %s", file_name(path), error);
        printf("PDN: Open %s: Failed! %s\n", path, error);
        output(message);
        free(path);
        return 0;
    }
    put_recorded_game(&record, winner_on_board(&record));
    draw_field();
    if (games > 1)
        snprintf(message, sizeof message, "Opened %s: the first of its %d games",
                 file_name(path), games);
    else
        snprintf(message, sizeof message, "Opened %s", file_name(path));
    printf("PDN: Open %s: OK!\n", path);
    output(message);
    show_game_state();
    free(path);
    return 1;
}
