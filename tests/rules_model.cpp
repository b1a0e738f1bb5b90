// rules_model.cpp: the rules written out apart from the game's code: ownership, the new game's
// board and the moves worth trying.
#include "rules_model.h"

#include <cstring>

#include "units.h"

// Side 1 is tested by name and any other value is read as black, so callers pass only 1 or 2. That
// pairing lets the move code below write the opponent as 3 - side.
bool owns(int side, int code)
{
    return side == 1 ? code == WHITE_MAN || code == WHITE_KING
                     : code == BLACK_MAN || code == BLACK_KING;
}

// Row and column 0 exist in the 9 by 9 arrays but are not squares. The callers test this first in
// their && chains and loop conditions, so no index leaves the array.
bool on_board(int x, int y)
{
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

void starting_board(int board[9][9])
{
    // The parameter is really a pointer, so sizeof board would give a pointer's size; the 81
    // elements are spelled out instead.
    std::memset(board, 0, sizeof(int) * 81);
    // For example (2,1) adds up to 3, odd, and lies in rows 1 to 3, so it gets a white man; (1,6)
    // adds up to 7 and gets a black one. Rows 4 and 5 stay 0.
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if ((x + y) % 2 == 1 && (y <= 3 || y >= 6))
                board[x][y] = y <= 3 ? WHITE_MAN : BLACK_MAN;
}

int units_of(const int board[9][9], int side)
{
    int count = 0;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            count += side == 1 ? board[x][y] == 1 || board[x][y] == 2
                               : board[x][y] == 3 || board[x][y] == 4;
    return count;
}

std::vector<Try> tries_on(const int board[9][9], int side)
{
    std::vector<Try> tries;
    int forward = side == 1 ? 1 : -1;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            int code = board[x][y];
            if (!owns(side, code))
                continue;
            if (code == WHITE_MAN || code == BLACK_MAN) {
                for (int dx : {-1, 1}) {
                    if (on_board(x + dx, y + forward) && board[x + dx][y + forward] == 0)
                        tries.push_back({x, y, x + dx, y + forward, false});
                    // A white man on (4,3) with dx 1 lands on (6,5) and needs an enemy on (5,4).
                    // When the landing square is on the board, the one between is too, so it needs
                    // no test of its own.
                    if (on_board(x + 2 * dx, y + 2 * forward) &&
                        board[x + 2 * dx][y + 2 * forward] == 0 &&
                        owns(3 - side, board[x + dx][y + forward]))
                        tries.push_back({x, y, x + 2 * dx, y + 2 * forward, true});
                }
                continue;
            }
            for (int dx : {-1, 1})
                for (int dy : {-1, 1}) {
                    // Starts afresh for each diagonal and then stays set, so all free squares
                    // behind the first enemy count as captures.
                    bool passed_enemy = false;
                    for (int d = 1; on_board(x + d * dx, y + d * dy); d++) {
                        int there = board[x + d * dx][y + d * dy];
                        if (there == 0) {
                            tries.push_back({x, y, x + d * dx, y + d * dy, passed_enemy});
                            continue;
                        }
                        if (owns(side, there))
                            break;
                        passed_enemy = true;
                    }
                }
        }
    return tries;
}

bool has_man_try(const std::vector<Try>& tries, const int board[9][9])
{
    // The unit's kind is read from the board, so this must be the board the tries were made from,
    // before any of them is played.
    for (const Try& t : tries)
        if (board[t.unit_x][t.unit_y] == WHITE_MAN || board[t.unit_x][t.unit_y] == BLACK_MAN)
            return true;
    return false;
}

std::map<std::pair<int, int>, bool> targets_of(const int board[9][9], int x, int y)
{
    std::map<std::pair<int, int>, bool> targets;
    int code = board[x][y];
    // An empty square also ends up as side 2 here, but neither branch below accepts its code, so
    // the result is an empty map.
    int side = owns(1, code) ? 1 : 2;
    if (code == WHITE_MAN || code == BLACK_MAN) {
        int forward = side == 1 ? 1 : -1;
        for (int dx : {-1, 1}) {
            if (on_board(x + dx, y + forward) && board[x + dx][y + forward] == 0)
                targets[{x + dx, y + forward}] = false;
            if (on_board(x + 2 * dx, y + 2 * forward) && board[x + 2 * dx][y + 2 * forward] == 0 &&
                owns(3 - side, board[x + dx][y + forward]))
                targets[{x + 2 * dx, y + 2 * forward}] = true;
        }
    } else if (code == WHITE_KING || code == BLACK_KING) {
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) {
                int previous = 0;
                bool passed_enemy = false;
                for (int d = 1; on_board(x + d * dx, y + d * dy); d++) {
                    int there = board[x + d * dx][y + d * dy];
                    // With a king on (1,2) and enemies on (2,3) and (3,4), the walk ends at (3,4)
                    // with no target on this diagonal, while tries_on would still offer (4,5).
                    if (owns(side, there) || (there != 0 && previous != 0))
                        break;
                    if (there == 0)
                        targets[{x + d * dx, y + d * dy}] = passed_enemy;
                    else
                        passed_enemy = true;
                    previous = there;
                }
            }
    }
    return targets;
}

bool has_move(const int board[9][9], int side)
{
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (owns(side, board[x][y]) && !targets_of(board, x, y).empty())
                return true;
    return false;
}
