// save.cpp: the one saved game: where it lives, its text, writing it safely and reading it back.
// Directories and files are read with 64-bit offsets and inode numbers even on a 32-bit machine:
// without them, readdir and stat fail on file systems that hand out larger ones.
#define _FILE_OFFSET_BITS 64
#include "save.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game.h"
#include "layout.h"

char* save_path;

// A new string of the two texts one after the other; NULL when memory runs out.
static char* joined(const char* first, const char* second)
{
    char* text = static_cast<char*>(malloc(strlen(first) + strlen(second) + 1));
    if (text) {
        strcpy(text, first);
        strcat(text, second);
    }
    return text;
}

void locate_save_file()
{
    remember_start_directory();
    free(save_path);
    save_path = start_path ? joined(start_path, "/korvan.sav") : NULL;
}

// The lowest and highest of each of the game's values that the file can carry: the counters go
// as low as one digit after a minus sign allows.
struct Value_range {
    int lowest;
    int highest;
};

static const Value_range value_ranges[GAME_VALUE_COUNT] = {{1, 2}, {-9, 8}, {-9, 8}, {0, 8},
                                                          {0, 8}, {0, 1},  {0, 1}};

// Reads one of the game's values: a digit, or a minus sign and a digit.
static int read_value(const char*& text, const char* end, int* value)
{
    int negative = text < end && *text == '-';
    if (negative)
        text++;
    if (text >= end || *text < (negative ? '1' : '0') || *text > '9')
        return 0;
    *value = negative ? -(*text - '0') : *text - '0';
    text++;
    return 1;
}

// Checks the whole text against what save writes before anything of the game is touched.
static int parse_game(const char* text, const char* end, int board[9][9],
                      int values[GAME_VALUE_COUNT])
{
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++) {
            if (text >= end || *text < '0' || *text > '4')
                return 0;
            board[x][y] = *text++ - '0';
            if (board[x][y] != EMPTY && !is_black(x, y))
                return 0;
        }
        if (text >= end || *text++ != '\n')
            return 0;
    }
    for (int i = 0; i < GAME_VALUE_COUNT; i++) {
        if (!read_value(text, end, &values[i]))
            return 0;
        if (values[i] < value_ranges[i].lowest || values[i] > value_ranges[i].highest)
            return 0;
    }
    // A line feed after the last value, as text editors add, is all that may follow.
    if (text < end && *text == '\n')
        text++;
    return text == end;
}

int load_game(const char* text, size_t length)
{
    int board[9][9] = {};
    int values[GAME_VALUE_COUNT];
    if (!parse_game(text, text + length, board, values))
        return 0;
    put_game(board, values);
    return 1;
}

// Room for the game's text with the longest int, "-2147483648", in every place.
enum { GAME_TEXT_SIZE = 71 * 12 };

// The board row by row, each code and each of the game's values as decimal text ("%d"), a line
// feed after each row and nothing after the last value. Returns the length.
static size_t write_game(char* text)
{
    size_t length = 0;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            length += sprintf(text + length, "%d", field[x][y]);
        text[length++] = '\n';
    }
    for (int i = 0; i < GAME_VALUE_COUNT; i++)
        length += sprintf(text + length, "%d", *game_values[i]);
    return length;
}

// The directory part of a path, without its last slash: "." for a bare name, "/" at the root.
static char* directory_of(const char* path)
{
    const char* slash = strrchr(path, '/');
    if (!slash)
        return joined(".", "");
    char* directory = joined(path, "");
    if (directory)
        directory[slash == path ? 1 : slash - path] = '\0';
    return directory;
}

// What a symbolic link holds, as a new string; NULL when it cannot be read.
static char* link_text(const char* path, size_t size)
{
    for (size = size < 64 ? 64 : size + 1;; size *= 2) {
        char* text = static_cast<char*>(malloc(size));
        if (!text)
            return NULL;
        ssize_t length = readlink(path, text, size);
        if (length >= 0 && size_t(length) < size) {
            text[length] = '\0';
            return text;
        }
        free(text);
        if (length < 0)
            return NULL;
    }
}

// The file that path leads to once every symbolic link on the way is followed, as a new string:
// a save replaces that file, so a link stays a link. A link that leads nowhere names a file to
// create, if its directory exists. NULL for a link that cannot be read, a loop of links, or a
// link that is not the player's own: anyone who may write the save's directory could otherwise
// point the save at any file the player can write.
static char* final_target(const char* path)
{
    char* name = joined(path, "");
    for (int links = 0; name; links++) {
        struct stat status;
        if (lstat(name, &status) != 0 || !S_ISLNK(status.st_mode))
            return name;
        char* text = links < 40 && status.st_uid == geteuid() ? link_text(name, status.st_size)
                                                               : NULL;
        char* next = NULL;
        if (text && text[0] != '/') {
            // A relative link is read from the directory the link stands in.
            char* directory = directory_of(name);
            char* prefix = directory ? joined(directory, "/") : NULL;
            next = prefix ? joined(prefix, text) : NULL;
            free(prefix);
            free(directory);
            free(text);
        } else {
            next = text;
        }
        free(name);
        name = next;
    }
    return NULL;
}

// Writes all of the bytes, as often as write takes only part of them.
static int write_all(int file, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = write(file, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return 0;
        bytes += written;
        length -= written;
    }
    return 1;
}

// mkstemp makes a file that only its owner may read: a new save gets what any new file gets.
static mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The temporaries are "korvan.sav.tmp." and the six letters or digits that mkstemp puts for the
// X's: no other file is ever taken for one.
static const char temporary_prefix[] = "korvan.sav.tmp.";
enum { TEMPORARY_PREFIX_LENGTH = sizeof temporary_prefix - 1 };

static int is_temporary_name(const char* name)
{
    if (strncmp(name, temporary_prefix, TEMPORARY_PREFIX_LENGTH) != 0 ||
        strlen(name) != TEMPORARY_PREFIX_LENGTH + 6)
        return 0;
    for (const char* letter = name + TEMPORARY_PREFIX_LENGTH; *letter; letter++)
        if (!((*letter >= 'a' && *letter <= 'z') || (*letter >= 'A' && *letter <= 'Z') ||
              (*letter >= '0' && *letter <= '9')))
            return 0;
    return 1;
}

static int same_file(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Removes the temporaries in the directory that no save is writing: a saver holds the lock on
// its temporary from its making to its rename, so an unlocked one is a killed save's. Only the
// player's own plain files are taken, and only while the name still leads to the file locked.
static void sweep_temporaries(const char* directory_path)
{
    DIR* directory = opendir(directory_path);
    if (!directory)
        return;
    char* prefix = joined(directory_path, "/");
    struct dirent* entry;
    while (prefix && (entry = readdir(directory)) != NULL) {
        if (!is_temporary_name(entry->d_name))
            continue;
        char* path = joined(prefix, entry->d_name);
        struct stat named, opened;
        int file = -1;
        if (path && lstat(path, &named) == 0 && S_ISREG(named.st_mode) &&
            named.st_uid == geteuid())
            file = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (file >= 0 && flock(file, LOCK_EX | LOCK_NB) == 0 && fstat(file, &opened) == 0 &&
            lstat(path, &named) == 0 && same_file(named, opened))
            unlink(path);
        if (file >= 0)
            close(file);
        free(path);
    }
    free(prefix);
    closedir(directory);
}

// Makes a new temporary beside the save and locks it; its name goes to temporary, which ends in
// the six X's. -1 if none could be made. Another save's sweep may take a new file in the moment
// before its lock: then a new one is made.
static int new_temporary(char* temporary)
{
    char* letters = temporary + strlen(temporary) - 6;
    for (int tries = 0; tries < 8; tries++) {
        memcpy(letters, "XXXXXX", 6);
        int file = mkstemp(temporary);
        if (file < 0)
            return -1;
        // A file system without locks keeps the file unlocked; a sweep cannot lock it either,
        // and so never takes it.
        if (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(file);
            continue;
        }
        struct stat opened, named;
        if (fstat(file, &opened) == 0 && lstat(temporary, &named) == 0 && same_file(opened, named))
            return file;
        close(file);
    }
    return -1;
}

// The replaced file's permission bits, and its owner and group where this process may set them
// (the owner only for root, the group for a member of it); a new file gets a new file's mode.
static int take_attributes(int file, const struct stat* replaced)
{
    if (!replaced)
        return fchmod(file, new_file_mode()) == 0;
    if (fchown(file, replaced->st_uid, replaced->st_gid) != 0 &&
        fchown(file, (uid_t)-1, replaced->st_gid) != 0) {
        // Neither may be set: the file stays the player's, in the player's group.
    }
    return fchmod(file, replaced->st_mode & 07777) == 0;
}

// Replaces the plain file at target (or creates it) with the text. The text goes to a new file
// beside it under a name that no file, link or other save has, locked while it is written, and
// replaces the target only once it is on disk; the directory is synced so that the rename
// outlasts a power cut. On failure the target is as it was, unless only that last sync failed,
// and the new file is gone. Temporaries left there by killed saves are removed first.
static int replace_file(const char* target, const char* text, size_t length)
{
    struct stat status;
    int exists = lstat(target, &status) == 0;
    if (exists ? !S_ISREG(status.st_mode) : errno != ENOENT)
        return 0;
    char* directory_path = directory_of(target);
    char* prefix = directory_path ? joined(directory_path, "/") : NULL;
    char* pattern = prefix ? joined(temporary_prefix, "XXXXXX") : NULL;
    char* temporary = pattern ? joined(prefix, pattern) : NULL;
    int directory = directory_path ? open(directory_path, O_RDONLY) : -1;
    if (directory >= 0)
        sweep_temporaries(directory_path);
    int file = temporary && directory >= 0 ? new_temporary(temporary) : -1;
    int replaced = file >= 0 && take_attributes(file, exists ? &status : NULL) &&
                   write_all(file, text, length) && fsync(file) == 0;
    // The rename comes before the close, so the temporary is never seen unlocked; once it is
    // synced and renamed, the close has nothing left to report.
    if (replaced && rename(temporary, target) != 0)
        replaced = 0;
    if (file >= 0 && !replaced)
        unlink(temporary);
    if (file >= 0)
        close(file);
    // A file system that cannot sync a directory (EINVAL) keeps it as well as it can.
    if (replaced && fsync(directory) != 0 && errno != EINVAL)
        replaced = 0;
    if (directory >= 0)
        close(directory);
    free(temporary);
    free(pattern);
    free(prefix);
    free(directory_path);
    return replaced;
}

int save()
{
    char text[GAME_TEXT_SIZE];
    size_t length = write_game(text);
    // Save writes only what load takes back: a value the file cannot carry fails the save.
    int board[9][9];
    int values[GAME_VALUE_COUNT];
    int saved = 0;
    if (save_path && parse_game(text, text + length, board, values)) {
        char* target = final_target(save_path);
        saved = target && replace_file(target, text, length);
        free(target);
    }
    if (!saved) {
        printf("Failed!\n");
        return 0;
    }
    printf("OK!\n");
    return 1;
}

// Reads until the buffer is full or the file ends; -1 on a read error.
static ssize_t read_all(int file, char* bytes, size_t size)
{
    size_t length = 0;
    while (length < size) {
        ssize_t got = read(file, bytes + length, size - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        length += got;
    }
    return length;
}

int load()
{
    char text[128];
    ssize_t length = -1;
    // Only a plain file is read: a FIFO or device in its place is opened without waiting and
    // refused.
    int file = save_path ? open(save_path, O_RDONLY | O_NONBLOCK) : -1;
    struct stat status;
    if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode))
        length = read_all(file, text, sizeof text);
    if (file >= 0)
        close(file);
    // A file that fills the buffer is longer than any game save writes.
    if (length < 0 || size_t(length) == sizeof text || !load_game(text, length)) {
        printf("Failed!\n");
        return 0;
    }
    printf("OK!\n");
    return 1;
}
