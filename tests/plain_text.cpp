// plain_text.cpp: the board and a file as text.
#include "plain_text.h"

#include <fstream>
#include <sstream>

#include "game.h"

std::string board_text()
{
    std::string text;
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
