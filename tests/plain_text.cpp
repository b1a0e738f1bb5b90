// plain_text.cpp: the board and a file as text.
#include "plain_text.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "game.h"

std::string board_text()
{
    std::string text;
    // Row by row, with the column as field's first index and both counted from 1; row 8 ends in a
    // line feed too, so the text is 72 characters long.
    for (int y = 1; y <= 8; y++) {
        for (int x = 1; x <= 8; x++)
            text += char('0' + field[x][y]);
        text += '\n';
    }
    return text;
}

std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string working_directory()
{
    char directory[4096];
    return getcwd(directory, sizeof directory) ? directory : "";
}

const char* const new_game_rows =
    "01010101\n10101010\n01010101\n00000000\n00000000\n30303030\n03030303\n30303030\n";

long case_count(long native_count)
{
    const char* emulated = getenv("KORVAN_EMULATED");
    // Unset, empty or exactly "0" gives the full count; any other value quarters it, rounding
    // down: 1000 becomes 250, and 3 becomes 0.
    return emulated && *emulated && strcmp(emulated, "0") != 0 ? native_count / 4 : native_count;
}
