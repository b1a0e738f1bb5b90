// load_check.cpp: the save-file loader's promise, checked for any bytes.
#include "load_check.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "game.h"
#include "output.h"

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
    static const int ranges[7][2] = {{1, 2}, {-4, 8}, {-4, 8}, {0, 8}, {0, 8}, {0, 1}, {0, 1}};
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
         << " mode " << mode << " menu " << menu_position << " fullscreen " << fullscreen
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
    fullscreen = 0;
    std::snprintf(status_line, sizeof status_line, "Choosed unit!");
}

// The bytes as C text, for failure messages.
std::string quoted(const std::string& bytes)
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
    std::string input = "input " + quoted(bytes) + ": ";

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
        return input + "loaded, but saves again as " + quoted(saved);
    return "";
}
