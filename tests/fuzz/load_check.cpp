// load_check.cpp: the save-file loader's promise, checked for any bytes.
#include "load_check.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "game.h"
#include "output.h"
#include "save.h"
#include "settings.h"
#include "window.h"
#include "menus.h"

bool could_be_saved(const std::string& bytes)
{
    size_t at = 0;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++, at++) {
            std::string_view codes = is_black(x, y) ? "01234" : "0";
            if (at == bytes.size() || codes.find(bytes[at]) == codes.npos)
                return false;
        }
        if (at == bytes.size() || bytes[at++] != '\n')
            return false;
    }
    // Each value as save prints it ("%d"), from the lowest to the highest the game gives it.
    static const int ranges[7][2] = {{1, 2}, {-9, 8}, {-9, 8}, {0, 8}, {0, 8}, {0, 1}, {0, 1}};
    for (const auto& range : ranges) {
        int value = range[0];
        while (value <= range[1] && bytes.compare(at, std::to_string(value).size(),
                                                  std::to_string(value)) != 0)
            value++;
        if (value > range[1])
            return false;
        at += std::to_string(value).size();
    }
    return at == bytes.size() || (at + 1 == bytes.size() && bytes[at] == '\n');
}

namespace {

// The 64 squares and the seven values, which a load sets.
std::string game_text()
{
    std::ostringstream text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text << field[x][y] << ' ';
        text << '\n';
    }
    text << player << ' ' << player_white << ' ' << player_black << ' ' << moved_x << ' '
         << moved_y << ' ' << moved_k << ' ' << beat_k << '\n';
    return text.str();
}

// What a load leaves alone: the board's border, the cursor, the chosen unit, the mode, the menu,
// the full-screen setting and the status line.
std::string kept_text()
{
    std::ostringstream text;
    text << "border";
    for (int x = 0; x <= 8; x++)
        text << ' ' << field[x][0];
    for (int y = 1; y <= 8; y++)
        text << ' ' << field[0][y];
    text << " cursor " << cursor_x << ',' << cursor_y << " unit " << unit_x << ',' << unit_y
         << " mode " << mode << " menu " << menu_position << " fullscreen " << is_fullscreen()
         << " status \"" << status_line << "\"\n";
    return text.str();
}

// A game no file can give: every square and value outside the ranges the game uses.
void set_impossible_game()
{
    for (auto& column : field)
        for (int& square : column)
            square = 9;
    player = player_white = player_black = moved_x = moved_y = moved_k = beat_k = 9;
    cursor_x = 3;
    cursor_y = 6;
    unit_x = 5;
    unit_y = 2;
    mode = 2;
    menu_position = 4;
    std::snprintf(status_line, sizeof status_line, "Choosed unit!");
}

// The bytes as C text, for failure messages.
std::string c_text(const std::string& bytes)
{
    std::string text = "\"";
    for (unsigned char c : bytes) {
        if (c == '\n')
            text += "\\n";
        else if (c == '"' || c == '\\')
            text += std::string("\\") + char(c);
        else if (c >= 32 && c < 127)
            text += char(c);
        else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    return text + "\"";
}

std::string file_bytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// What broke the promise for one way of loading that gave the result, "" when it was kept.
std::string check_result(const std::string& bytes, int result, const std::string& game_before,
                         const std::string& kept_before)
{
    std::string game_after = game_text(), kept_after = kept_text();
    bool savable = could_be_saved(bytes);
    if (result == 0) {
        if (savable)
            return "refused, though save writes such a game";
        if (game_after != game_before || kept_after != kept_before)
            return "refused, but the game changed to\n" + game_after + kept_after;
        return "";
    }
    if (result != 1)
        return "gave " + std::to_string(result);
    if (!savable)
        return "loaded, though save never writes such a game; it gave\n" + game_after;
    if (kept_after != kept_before)
        return "loaded, but changed more than the game:\n" + kept_after;
    return "";
}

}  // namespace

std::string check_load(const std::string& bytes, bool* loaded)
{
    if (loaded)
        *loaded = false;
    std::string input = "input " + c_text(bytes) + ": ";

    // The text alone, in memory of exactly its size, so that a read past its end is caught.
    set_impossible_game();
    std::string game_before = game_text(), kept_before = kept_text();
    std::vector<char> text(bytes.begin(), bytes.end());
    std::string failure = check_result(bytes, load_game(text.data(), text.size()), game_before,
                                       kept_before);
    if (!failure.empty())
        return input + "load_game " + failure;
    std::string game_from_memory = game_text();

    // The same bytes through the save file.
    if (!save_path[0])
        return "no save file named";
    {
        std::ofstream file(save_path, std::ios::binary | std::ios::trunc);
        file << bytes;
        if (!file.flush())
            return std::string("cannot write ") + save_path;
    }
    set_impossible_game();
    int result = load();
    failure = check_result(bytes, result, game_before, kept_before);
    if (!failure.empty())
        return input + "load " + failure;
    if (game_text() != game_from_memory)
        return input + "load gave\n" + game_text() + "but load_game gave\n" + game_from_memory;
    if (loaded)
        *loaded = result;
    if (!result)
        return "";

    if (!save())
        return input + "loaded, but the game would not save again";
    std::string saved = file_bytes(save_path);
    if (saved != bytes && saved + "\n" != bytes)
        return input + "loaded, but saves again as " + c_text(saved);
    return "";
}

namespace {

int* const saved_values[] = {&player, &player_white, &player_black, &moved_x,
                             &moved_y, &moved_k, &beat_k};

// Sets the game from the bytes read as save's text with no check at all: the first eight bytes
// of each line are unit codes, each byte less '0' ('5' is 5, ':' is 10, '/' is -1), the ninth is
// skipped; then each value is one byte less '0', negated after a minus sign. Missing bytes read
// as '0'. So the bytes can spell any kind of game, also one the file cannot carry.
void set_game_unchecked(const std::string& bytes)
{
    size_t at = 0;
    auto next = [&] { return at < bytes.size() ? int(static_cast<unsigned char>(bytes[at++])) : int('0'); };
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            field[x][y] = next() - '0';
        next();
    }
    for (int* value : saved_values) {
        int c = next();
        *value = c == '-' ? -(next() - '0') : c - '0';
    }
}

// The text save writes for the game in force ("%d" for each code and value).
std::string text_of_game()
{
    std::string text;
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text += std::to_string(field[x][y]);
        text += '\n';
    }
    for (int* value : saved_values)
        text += std::to_string(*value);
    return text;
}

// Files beside the save that a save may have left: any name that starts with the save's own.
std::string left_beside(const std::string& save)
{
    std::filesystem::path path(save);
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
        std::string name = entry.path().filename();
        if (name != path.filename() && name.rfind(path.filename().string(), 0) == 0)
            left += " " + name;
    }
    return left;
}

}  // namespace

std::string check_save(const std::string& bytes, bool* saved)
{
    if (saved)
        *saved = false;
    if (!save_path)
        return "no save file named";
    const std::string old_file = "01010101\n10101010\n01010101\n00000000\n"
                                 "00000000\n30303030\n03030303\n30303030\n1880000";
    {
        std::ofstream file(save_path, std::ios::binary | std::ios::trunc);
        file << old_file;
        if (!file.flush())
            return std::string("cannot write ") + save_path;
    }
    set_impossible_game();
    set_game_unchecked(bytes);
    std::string game = game_text(), kept = kept_text(), text = text_of_game();
    std::string input = "game " + c_text(text) + ": ";
    int result = save();
    if (saved)
        *saved = result == 1;
    std::string file = file_bytes(save_path);
    std::string left = left_beside(save_path);
    if (!left.empty())
        return input + "save left" + left + " beside the save";
    if (game_text() != game || kept_text() != kept)
        return input + "save changed the game";
    if (!could_be_saved(text)) {
        if (result != 0)
            return input + "saved " + c_text(file) + ", though load refuses it";
        if (file != old_file)
            return input + "refused, but the file changed to " + c_text(file);
        return "";
    }
    if (result != 1)
        return input + "refused, though load takes it";
    if (file != text)
        return input + "saved as " + c_text(file);
    set_impossible_game();
    if (load() != 1)
        return input + "saved, but the load refused it";
    if (game_text() != game)
        return input + "saved, but loads back as\n" + game_text();
    return "";
}
