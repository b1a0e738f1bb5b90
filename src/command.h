// command.h: one command of a turn as a value: its letter, and where it points.
#pragma once

// The letters: 'u', 'd', 'l' and 'r' move the cursor, 'c' chooses, 'm' moves, 'n' ends the turn,
// 'e' opens the main menu; in a computer game 't' takes back and 'h' asks for a hint; on a
// desktop 'w' starts a new game (Ctrl+N), and in a computer game 'f' turns the board and 'x'
// changes the player's side. The pointer's: 'p' the left button pressed, 'g' let go, 'v' moved
// while a drag is followed. No button gives 's': the hint and the computer put the
// cursor straight on the command's square. A desktop computer game's own: 'k' saves it as PDN
// (Ctrl+S), 'o' opens one (Ctrl+O), 'j' opens the small layout's list of moves (M), '<' and '>'
// step one move back and forward through its record, '{' and '}' to its start and end, and '='
// to the end of the turn of the list's line in square_x (a click on the list).
struct Command {
    char letter;
    // The pointer's letters: the pixel of the game's picture where it happened, (-1, -1) off it
    // and for every other letter.
    int x, y;
    // The board's square under that pixel, as the view places it, or the square of 's'; (0, 0)
    // for none.
    int square_x, square_y;
};

// A command without a place.
inline Command command_of(char letter)
{
    Command command = {letter, -1, -1, 0, 0};
    return command;
}
