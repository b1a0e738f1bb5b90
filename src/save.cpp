// save.cpp: the one saved game: where it lives, its text, writing it safely and reading it back.
// Directories and files are read with 64-bit offsets and inode numbers even on a 32-bit machine:
// without them, readdir and stat fail on file systems that hand out larger ones.
#define _FILE_OFFSET_BITS 64
#include "save.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "game.h"
#include "layout.h"
#include "platform.h"

// The few calls that reach a name within a directory held open. Where the C library has the *at
// calls and O_PATH, each is one call on the held directory, and a link is read from a descriptor
// of its own. Where it lacks them, as the console's glibc 2.3 on Linux 2.4 does (or where
// KORVAN_PATH_CALLS=1 asks for this on a newer one, to test it), each steps into the held
// directory with fchdir, calls by the name alone, and steps back to the working directory: the
// game draws its pictures from there, and it is single-threaded, so nothing else sees the step.
#if defined(AT_FDCWD) && defined(O_PATH) && !(defined(KORVAN_PATH_CALLS) && KORVAN_PATH_CALLS)
#define HELD_CALLS 1
#else
#define HELD_CALLS 0
// None of the missing calls may creep back in unnoticed where a newer C library declares them.
#undef O_PATH
#undef O_CLOEXEC
#undef AT_FDCWD
#undef AT_SYMLINK_NOFOLLOW
#pragma GCC poison openat readlinkat renameat fstatat unlinkat fdopendir
#pragma GCC poison O_PATH O_CLOEXEC AT_FDCWD AT_SYMLINK_NOFOLLOW
#endif

#if HELD_CALLS
// A directory to walk from: "/" or ".".
static int open_top(const char* top)
{
    return open(top, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// A descriptor held on what stands at the name, not followed, and its status in *status; -1 if
// there is none (errno ENOENT: nothing stands there).
static int open_in(int directory, const char* name, struct stat* status)
{
    int held = openat(directory, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held >= 0 && fstat(held, status) != 0) {
        close(held);
        held = -1;
    }
    return held;
}

// The text of a link that open_in held, as readlink gives it: read from the link's own
// descriptor, so the link looked at is the one read.
static ssize_t read_link(int link, const char*, const struct stat&, char* text, size_t size)
{
    return readlinkat(link, "", text, size);
}

// A held directory opened to be read and synced.
static int open_directory(int way)
{
    return openat(way, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

static int create_in(int directory, const char* name)
{
    return openat(directory, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Opens a plain file to lock it: a FIFO in its place does not wait for a writer.
static int open_file_in(int directory, const char* name)
{
    return openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

static int status_in(int directory, const char* name, struct stat* status)
{
    return fstatat(directory, name, status, AT_SYMLINK_NOFOLLOW);
}

static int rename_in(int directory, const char* from, const char* to)
{
    return renameat(directory, from, directory, to);
}

static int remove_in(int directory, const char* name)
{
    return unlinkat(directory, name, 0);
}

// The names in a directory that open_directory opened.
static DIR* list(int directory)
{
    int listing = dup(directory);
    DIR* entries = listing >= 0 ? fdopendir(listing) : NULL;
    if (!entries && listing >= 0)
        close(listing);
    return entries;
}
#else
// Closed in any program the game starts, as O_CLOEXEC would have it.
static int kept(int descriptor)
{
    if (descriptor >= 0)
        fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    return descriptor;
}

// Steps into the directory: returns the working directory to come back to, or -1 having stayed.
static int enter(int directory)
{
    int back = kept(open(".", O_RDONLY | O_DIRECTORY));
    if (back >= 0 && fchdir(directory) != 0) {
        close(back);
        back = -1;
    }
    return back;
}

// Back to the working directory, with the errno of the call made within.
static void leave(int back)
{
    int error = errno;
    if (fchdir(back) != 0) {
        // Its descriptor is held open: no way back fails while the directory is there.
    }
    close(back);
    errno = error;
}

// Without O_PATH a directory is held open for reading: one on the way that may be searched but
// not read fails the save.
static int open_top(const char* top)
{
    return kept(open(top, O_RDONLY | O_DIRECTORY));
}

// Only a directory can be held here. For anything else the hold is on the directory it stands
// in, and read_link reaches the link by its name again.
static int open_in(int directory, const char* name, struct stat* status)
{
    int back = enter(directory);
    if (back < 0)
        return -1;
    int held = -1;
    if (lstat(name, status) == 0)
        held = kept(S_ISDIR(status->st_mode) ? open(name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW)
                                             : dup(directory));
    // A directory swapped in between the look and the open brings its own status.
    if (held >= 0 && S_ISDIR(status->st_mode) && fstat(held, status) != 0) {
        close(held);
        held = -1;
    }
    leave(back);
    return held;
}

// Only the player (or root) can change what stands at a name in the directory: its owner is one
// of them and nobody else may write it, or its sticky bit keeps others off the player's names.
static int only_the_player_changes(int directory)
{
    struct stat status;
    return fstat(directory, &status) == 0 &&
           (status.st_uid == geteuid() || status.st_uid == 0) &&
           (!(status.st_mode & (S_IWGRP | S_IWOTH)) || (status.st_mode & S_ISVTX));
}

// By name, a link's owner (the first look, lstat in open_in) and its text (readlink here) come
// from two looks at its name: another user who may write the directory could swap a link of
// theirs in between, and back again before any later look. So no link is followed in a directory
// that anyone but the player can write; in one that only the player can, the name is looked at
// again and must still be the link first seen, as a swap by the player's own programs would not.
static ssize_t read_link(int directory, const char* name, const struct stat& first, char* text,
                         size_t size)
{
    if (!only_the_player_changes(directory))
        return -1;
    int back = enter(directory);
    if (back < 0)
        return -1;
    ssize_t length = readlink(name, text, size);
    struct stat again;
    if (length >= 0 && (lstat(name, &again) != 0 || !S_ISLNK(again.st_mode) ||
                        again.st_dev != first.st_dev || again.st_ino != first.st_ino ||
                        again.st_uid != first.st_uid))
        length = -1;
    leave(back);
    return length;
}

static int open_directory(int way)
{
    return kept(dup(way));
}

static int create_in(int directory, const char* name)
{
    int back = enter(directory);
    if (back < 0)
        return -1;
    int file = kept(open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    leave(back);
    return file;
}

static int open_file_in(int directory, const char* name)
{
    int back = enter(directory);
    if (back < 0)
        return -1;
    int file = kept(open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
    leave(back);
    return file;
}

static int status_in(int directory, const char* name, struct stat* status)
{
    int back = enter(directory);
    if (back < 0)
        return -1;
    int looked = lstat(name, status);
    leave(back);
    return looked;
}

static int rename_in(int directory, const char* from, const char* to)
{
    int back = enter(directory);
    if (back < 0)
        return -1;
    int renamed = rename(from, to);
    leave(back);
    return renamed;
}

static int remove_in(int directory, const char* name)
{
    int back = enter(directory);
    if (back < 0)
        return -1;
    int removed = unlink(name);
    leave(back);
    return removed;
}

static DIR* list(int directory)
{
    int back = enter(directory);
    if (back < 0)
        return NULL;
    DIR* entries = opendir(".");
    leave(back);
    return entries;
}
#endif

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
#if KORVAN_WEB
    // In the browser the games live in its storage, mounted here by the page, apart from the
    // pictures.
    save_path = joined("/keep", "/korvan.sav");
#else
    save_path = start_path ? joined(start_path, "/korvan.sav") : NULL;
#endif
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

size_t game_text_of(const int board[9][9], const int values[GAME_VALUE_COUNT], char* text)
{
    size_t length = 0;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            length += sprintf(text + length, "%d", board[x][y]);
        text[length++] = '\n';
    }
    for (int i = 0; i < GAME_VALUE_COUNT; i++)
        length += sprintf(text + length, "%d", values[i]);
    return length;
}

size_t game_text(char* text)
{
    int values[GAME_VALUE_COUNT];
    for (int i = 0; i < GAME_VALUE_COUNT; i++)
        values[i] = *game_values[i];
    return game_text_of(field, values, text);
}

int read_game_text(const char* text, size_t length, int board[9][9],
                   int values[GAME_VALUE_COUNT])
{
    return parse_game(text, text + length, board, values);
}

// The most links a save's way may go through: more is taken for a loop.
enum { LINK_LIMIT = 40 };

// The text of a link the player owns, held by open_in from the directory under that name, with
// its status. A new string; NULL for another user's link or one that cannot be read.
static char* own_link_text(int link, const char* name, const struct stat& status)
{
    if (status.st_uid != geteuid())
        return NULL;
    for (size_t size = status.st_size < 64 ? 64 : size_t(status.st_size) + 1;; size *= 2) {
        char* text = static_cast<char*>(malloc(size));
        if (!text)
            return NULL;
        ssize_t length = read_link(link, name, status, text, size);
        if (length > 0 && size_t(length) < size) {
            text[length] = '\0';
            return text;
        }
        free(text);
        if (length <= 0)
            return NULL;
    }
}

// The first name of a way, as a new string; *rest goes past it and the slashes after it.
static char* first_name(const char* way, const char** rest)
{
    size_t length = strcspn(way, "/");
    char* name = static_cast<char*>(malloc(length + 1));
    if (name) {
        memcpy(name, way, length);
        name[length] = '\0';
    }
    *rest = way + length + strspn(way + length, "/");
    return name;
}

// The way to the file a save replaces, walked one name at a time from the descriptor of the
// directory reached so far, never by a path: a directory or link that someone swaps in after it
// was looked at is never followed. A link is followed only when the player owns it, from the
// directory it stands in: anyone who may write a directory on the way could otherwise point the
// save at any file the player can write. Returns the directory of the file (held by open_in),
// the file's name in *name (a new string) and what stands there in *status (st_mode 0: nothing,
// a file to create). -1 for a way through a link that fails the rule, through something missing
// or that is no directory, or round a loop of links. Unless follow_last, a link at the last name
// is not followed: the walk ends beside it, with the link's own status.
static int open_save_directory(const char* path, char** name, struct stat* status,
                               int follow_last = 1)
{
    // Longer than the system takes in one piece, the path could not be loaded back.
    if (strlen(path) >= PATH_MAX)
        return -1;
    char* way = joined(path, "");
    int directory = way ? open_top(way[0] == '/' ? "/" : ".") : -1;
    const char* at = way ? way + strspn(way, "/") : NULL;
    for (int links = 0; directory >= 0;) {
        const char* rest;
        char* part = first_name(at, &rest);
        int last = *rest == '\0';
        // The last name is a file's: not a directory's own, nor followed by a slash.
        if (!part || (last && (!*part || at[strlen(part)] == '/' || strcmp(part, ".") == 0 ||
                               strcmp(part, "..") == 0))) {
            free(part);
            break;
        }
        struct stat seen;
        int next = open_in(directory, part, &seen);
        if (next < 0 && last && errno == ENOENT) {
            free(way);
            status->st_mode = 0;
            *name = part;
            return directory;
        }
        if (next >= 0 && S_ISLNK(seen.st_mode) && (follow_last || !last)) {
            // The link's text takes its place on the way still to go.
            char* text = ++links <= LINK_LIMIT ? own_link_text(next, part, seen) : NULL;
            free(part);
            close(next);
            char* text_slash = text && !last ? joined(text, "/") : NULL;
            char* followed = text_slash ? joined(text_slash, rest) : last ? text : NULL;
            if (followed != text)
                free(text);
            free(text_slash);
            free(way);
            way = followed;
            if (!way)
                break;
            at = way + strspn(way, "/");
            if (way[0] == '/') {
                close(directory);
                directory = open_top("/");
            }
            continue;
        }
        if (next >= 0 && last) {
            close(next);
            free(way);
            *status = seen;
            *name = part;
            return directory;
        }
        free(part);
        close(directory);
        directory = next >= 0 && S_ISDIR(seen.st_mode) ? next : -1;
        if (next >= 0 && directory < 0)
            close(next);
        at = rest;
    }
    free(way);
    if (directory >= 0)
        close(directory);
    return -1;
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

// What any new file gets: a save of a new file, or over a file that is not the player's.
static mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The temporaries are "korvan.sav.tmp." and six letters or digits: no other file is ever taken
// for one. Every file written beside the save (the kept game too) goes through one of these, so
// that the start-up's sweep finds what any killed write left.
static const char temporary_prefix[] = "korvan.sav.tmp.";
enum { TEMPORARY_PREFIX_LENGTH = sizeof temporary_prefix - 1, TEMPORARY_LETTERS = 6 };
static const char name_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

static int is_temporary_name(const char* name)
{
    return strncmp(name, temporary_prefix, TEMPORARY_PREFIX_LENGTH) == 0 &&
           strlen(name) == TEMPORARY_PREFIX_LENGTH + TEMPORARY_LETTERS &&
           strspn(name + TEMPORARY_PREFIX_LENGTH, name_letters) == TEMPORARY_LETTERS;
}

static int same_file(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The temporary's six letters: the time and the process mixed into what made the last ones, and
// stirred (xorshift). Another user who guesses them only makes the save try other letters.
static void random_letters(char* letters)
{
    static unsigned int state;
    struct timeval now;
    gettimeofday(&now, NULL);
    state ^= (unsigned int)now.tv_usec * 2654435761u ^ (unsigned int)now.tv_sec ^
             (unsigned int)getpid() << 16;
    for (int i = 0; i < TEMPORARY_LETTERS; i++) {
        state = state ? state : 1;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        letters[i] = name_letters[state % (sizeof name_letters - 1)];
    }
}

// Makes a new temporary in the directory and locks it; its name goes to temporary, which ends in
// the six letters. -1 if none could be made. Another game's start-up sweep may take a new file in
// the moment before its lock: then another is made.
static int new_temporary(int directory, char* temporary)
{
    for (int tries = 0; tries < 100; tries++) {
        random_letters(temporary + TEMPORARY_PREFIX_LENGTH);
        int file = create_in(directory, temporary);
        if (file < 0 && errno == EEXIST)
            continue;
        if (file < 0)
            return -1;
        // A file system without locks keeps the file unlocked; a sweep cannot lock it either,
        // and so never takes it.
        if (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(file);
            continue;
        }
        struct stat opened, named;
        if (fstat(file, &opened) == 0 &&
            status_in(directory, temporary, &named) == 0 &&
            same_file(opened, named))
            return file;
        close(file);
    }
    return -1;
}

// Only a replaced file of the player's own lends its permission bits and its group (where the
// player may set it): another user's file, even one that anybody may write, lends nothing.
static int take_attributes(int file, const struct stat* replaced)
{
    if (replaced->st_mode == 0 || replaced->st_uid != geteuid())
        return fchmod(file, new_file_mode()) == 0;
    if (fchown(file, (uid_t)-1, replaced->st_gid) != 0) {
        // The group may not be set: the file stays in the player's group.
    }
    return fchmod(file, replaced->st_mode & 07777) == 0;
}

// Replaces the plain file of that name in the directory (or creates it) with the text. The text
// goes to a new file beside it under a name that no file, link or other save has, locked while
// it is written, and replaces the target only once it is on disk; the directory is synced so
// that the rename outlasts a power cut. All of it within the directory's descriptor. On failure
// the target is as it was, unless only that last sync failed, and the new file is gone.
static int replace_file(int way, const char* name, const struct stat* status, const char* text,
                        size_t length)
{
    if (status->st_mode != 0 && !S_ISREG(status->st_mode))
        return 0;
    int directory = open_directory(way);
    char temporary[TEMPORARY_PREFIX_LENGTH + TEMPORARY_LETTERS + 1];
    strcpy(temporary, temporary_prefix);
    temporary[TEMPORARY_PREFIX_LENGTH + TEMPORARY_LETTERS] = '\0';
    int file = directory >= 0 ? new_temporary(directory, temporary) : -1;
    int replaced = file >= 0 && take_attributes(file, status) && write_all(file, text, length) &&
                   fsync(file) == 0;
    // The rename comes before the close, so the temporary is never seen unlocked; once it is
    // synced and renamed, the close has nothing left to report.
    if (replaced && rename_in(directory, temporary, name) != 0)
        replaced = 0;
    if (file >= 0 && !replaced)
        remove_in(directory, temporary);
    if (file >= 0)
        close(file);
    // A file system that cannot sync a directory (EINVAL) keeps it as well as it can.
    if (replaced && fsync(directory) != 0 && errno != EINVAL)
        replaced = 0;
    if (directory >= 0)
        close(directory);
    return replaced;
}

// Removes the temporaries that killed saves left where a save is written: a saver holds the lock
// on its temporary from its making to its rename, so an unlocked one is a killed save's. Only
// the player's own plain files are taken, and only while the name still leads to the file locked.
void sweep_temporaries()
{
    char* name = NULL;
    struct stat status;
    int way = save_path ? open_save_directory(save_path, &name, &status) : -1;
    free(name);
    int directory = way >= 0 ? open_directory(way) : -1;
    if (way >= 0)
        close(way);
    DIR* entries = directory >= 0 ? list(directory) : NULL;
    struct dirent* entry;
    while (entries && (entry = readdir(entries)) != NULL) {
        if (!is_temporary_name(entry->d_name))
            continue;
        struct stat named, opened;
        int file = -1;
        if (status_in(directory, entry->d_name, &named) == 0 && S_ISREG(named.st_mode) &&
            named.st_uid == geteuid())
            file = open_file_in(directory, entry->d_name);
        if (file >= 0 && flock(file, LOCK_EX | LOCK_NB) == 0 && fstat(file, &opened) == 0 &&
            status_in(directory, entry->d_name, &named) == 0 && same_file(named, opened))
            remove_in(directory, entry->d_name);
        if (file >= 0)
            close(file);
    }
    if (entries)
        closedir(entries);
    if (directory >= 0)
        close(directory);
}

char* path_beside_save(const char* name)
{
    if (!save_path)
        return NULL;
    const char* slash = strrchr(save_path, '/');
    size_t directory_length = slash ? size_t(slash - save_path) + 1 : 0;
    char* path = static_cast<char*>(malloc(directory_length + strlen(name) + 1));
    if (path) {
        memcpy(path, save_path, directory_length);
        strcpy(path + directory_length, name);
    }
    return path;
}

// What is done to the file of a path: called with the directory that the save's walk reached,
// the file's name there and its status (st_mode 0: nothing stands there); 1 when done.
typedef int (*File_action)(int directory, const char* name, const struct stat* status,
                           const void* detail);

// The walk to the file, then the action, as every change to the save or a file beside it is made.
static int act_on_file(const char* path, File_action act, const void* detail,
                       int follow_last = 1)
{
    char* name = NULL;
    struct stat status;
    int directory = path ? open_save_directory(path, &name, &status, follow_last) : -1;
    int done = directory >= 0 && act(directory, name, &status, detail);
    if (done)
        files_changed();
    if (directory >= 0)
        close(directory);
    free(name);
    return done;
}

struct Text {
    const char* bytes;
    size_t length;
};

static int replace_action(int directory, const char* name, const struct stat* status,
                          const void* detail)
{
    const Text* text = static_cast<const Text*>(detail);
    return replace_file(directory, name, status, text->bytes, text->length);
}

// A plain file or a link, by its own name: never what a link leads to.
static int is_file_or_link(const struct stat* status)
{
    return S_ISREG(status->st_mode) || S_ISLNK(status->st_mode);
}

static int remove_action(int directory, const char* name, const struct stat* status, const void*)
{
    return status->st_mode == 0 || (is_file_or_link(status) && remove_in(directory, name) == 0);
}

static int set_aside_action(int directory, const char* name, const struct stat* status,
                            const void* detail)
{
    const char* aside = static_cast<const char*>(detail);
    return is_file_or_link(status) && strcmp(name, aside) != 0 &&
           rename_in(directory, name, aside) == 0;
}

int write_file_safely(const char* path, const char* text, size_t length)
{
    Text bytes = {text, length};
    return act_on_file(path, replace_action, &bytes);
}

int remove_file_safely(const char* path)
{
    return act_on_file(path, remove_action, NULL, 0);
}

int set_file_aside(const char* path, const char* aside)
{
    return act_on_file(path, set_aside_action, aside, 0);
}

int save()
{
    char text[GAME_TEXT_SIZE];
    size_t length = game_text(text);
    // Save writes only what load takes back: a value the file cannot carry fails the save.
    int board[9][9];
    int values[GAME_VALUE_COUNT];
    if (!save_path || !parse_game(text, text + length, board, values) ||
        !write_file_safely(save_path, text, length)) {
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

long read_plain_file(const char* path, char* text, size_t size)
{
    long length = -1;
    // Only a plain file is read: a FIFO or device in its place is opened without waiting and
    // refused.
    int file = path ? open(path, O_RDONLY | O_NONBLOCK) : -1;
    struct stat status;
    if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode))
        length = read_all(file, text, size);
    if (file >= 0)
        close(file);
    return length >= 0 && size_t(length) == size ? -1 : length;
}

int load()
{
    // A file that fills the buffer is longer than any game save writes.
    char text[128];
    long length = read_plain_file(save_path, text, sizeof text);
    if (length < 0 || !load_game(text, length)) {
        printf("Failed!\n");
        return 0;
    }
    printf("OK!\n");
    return 1;
}
