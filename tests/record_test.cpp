// record_test.cpp: the squares' numbers and a move's text, the record the game in play keeps of
// both sides' moves, take-back included, and PDN written and read back, broken files refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board_text.h"
#include "game.h"
#include "game_in_play.h"
#include "notation.h"
#include "pdn.h"
#include "record.h"

namespace {

TEST(Notation, MovesToTextAndBack)
{
    // The corners and edges of the diagram as Korvan draws it: 1 to 4 along white's back row at
    // the top, 29 at the bottom left; white's opening steps and a king's long capture.
    struct Case {
        int from_x, from_y, to_x, to_y, capture;
        const char* text;
    } cases[] = {
        {6, 3, 5, 4, 0, "11-15"}, {2, 1, 1, 2, 0, "1-5"},     {8, 1, 7, 2, 0, "4-8"},
        {1, 8, 2, 7, 0, "29-25"}, {7, 8, 8, 7, 0, "32-28"},   {5, 4, 7, 6, 1, "15x24"},
        {2, 1, 7, 6, 1, "1x24"},  {1, 8, 8, 1, 0, "29-4"},    {3, 6, 5, 4, 0, "22-15"},
    };
    for (const Case& c : cases) {
        Notation_move move = {c.from_x, c.from_y, c.to_x, c.to_y, c.capture};
        char text[MOVE_TEXT_SIZE];
        move_text(move, text);
        EXPECT_STREQ(c.text, text);
        Notation_move read;
        ASSERT_TRUE(read_move_text(c.text, strlen(c.text), &read)) << c.text;
        EXPECT_EQ(0, memcmp(&move, &read, sizeof move)) << c.text;
    }
    // Every black square has its own number and comes back from it; white squares have none.
    std::vector<int> seen(33, 0);
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++) {
            int number = square_number(x, y);
            EXPECT_EQ((x + y) % 2 == 0, number == 0) << x << "," << y;
            if (!number)
                continue;
            seen[number]++;
            int back_x, back_y;
            ASSERT_TRUE(square_of_number(number, &back_x, &back_y));
            EXPECT_EQ(x, back_x);
            EXPECT_EQ(y, back_y);
        }
    for (int number = 1; number <= 32; number++)
        EXPECT_EQ(1, seen[number]) << number;
    for (const char* bad : {"", "11", "11-", "-15", "0-4", "11-33", "11-11", "11x18x25", "011-15",
                            "11_15", "11-15 ", "111-5"}) {
        Notation_move read;
        EXPECT_FALSE(read_move_text(bad, strlen(bad), &read)) << bad;
    }
}

// A computer game at level 1, a new game, white to move.
void start_computer_game()
{
    forget_game();
    forget_game_in_play();
    new_game();
    set_mode(1);
    set_computer_level(1);
    game_started();
}

// White's move by the pointer from one square to the other: press on the unit, then the target,
// which ends the turn; or, as the keys do, the cursor to the unit, choose, the cursor to the
// target, move, and the turn goes on.
std::string white_moves(int from_x, int from_y, int to_x, int to_y, bool end_turn = true)
{
    std::string log;
    const char* letters = end_turn ? "pp" : "scsm";
    for (int i = 0; letters[i]; i++) {
        ready_for_command(1);
        Command command = command_of(letters[i]);
        int target = end_turn ? i == 1 : i >= 2;
        command.square_x = target ? to_x : from_x;
        command.square_y = target ? to_y : from_y;
        Turn_report report;
        take_command(1, command, &report);
        for (int s = 0; s < report.count; s++)
            if (report.steps[s].kind == STEP_LOG)
                log += report.steps[s].line;
    }
    return log;
}

std::string computer_moves()
{
    Turn_report report;
    start_computer_turn(&report);
    play_computer_turn(&report);
    std::string log;
    for (int s = 0; s < report.count; s++)
        if (report.steps[s].kind == STEP_LOG)
            log += report.steps[s].line;
    return log;
}

std::string list_of(const Game_record& record)
{
    std::string text;
    for (int line = 0; line < record_list_lines(&record); line++) {
        char shown[RECORD_LIST_LINE_SIZE];
        record_list_line(&record, line, shown);
        text += std::string(shown) + "\n";
    }
    return text;
}

TEST(Record, BothSidesMovesAreRecordedAndTakeBackRemovesWhatItUndoes)
{
    start_computer_game();
    log_moves(1);
    EXPECT_EQ("Game: 1. 11-15\n", white_moves(6, 3, 5, 4));
    std::string reply = computer_moves();
    ASSERT_EQ(2, game_record.count);
    char black[MOVE_TEXT_SIZE];
    move_text(game_record.moves[1], black);
    EXPECT_NE(std::string::npos, reply.find(std::string("Game: 1... ") + black + "\n")) << reply;
    white_moves(2, 3, 1, 4); // 9-13
    computer_moves();
    EXPECT_EQ(4, game_record.count);
    EXPECT_EQ(std::string("1. 11-15 ") + black + "\n", list_of(game_record).substr(0, 10 + strlen(black)));

    // Take-back goes to the start of white's turn before: white's and black's last moves go.
    ready_for_command(1);
    Turn_report report;
    take_command(1, command_of('t'), &report);
    EXPECT_EQ(2, game_record.count);
    // White moves and takes back within its turn: its move alone goes.
    white_moves(2, 3, 1, 4, false);
    EXPECT_EQ(3, game_record.count);
    take_command(1, command_of('t'), &report);
    EXPECT_EQ(2, game_record.count);
    // The record replays to the board in play.
    int board[9][9], side;
    ASSERT_TRUE(replay_record(&game_record, game_record.count, board, &side));
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            EXPECT_EQ(field[x][y], board[x][y]) << x << "," << y;
    EXPECT_EQ(1, side);
    log_moves(0);
}

// White's command's status line message, the last of its report.
std::string white_says(char letter)
{
    ready_for_command(1);
    Turn_report report;
    take_command(1, command_of(letter), &report);
    std::string said;
    for (int s = 0; s < report.count; s++)
        if (report.steps[s].kind == STEP_MESSAGE)
            said = report.steps[s].message;
    return said;
}

bool board_after(int count)
{
    int board[9][9], side;
    if (!replay_record(&game_record, count, board, &side))
        return false;
    for (int x = 1; x <= 8; x++)
        for (int y = 1; y <= 8; y++)
            if (board[x][y] != field[x][y])
                return false;
    return side == player;
}

TEST(Record, SteppingShowsEachOfWhitesPointsAndAMoveThereReplacesTheMovesAfter)
{
    start_computer_game();
    white_moves(6, 3, 5, 4);
    computer_moves();
    white_moves(2, 3, 1, 4);
    computer_moves();
    white_moves(7, 2, 6, 3);
    computer_moves();
    ASSERT_EQ(6, game_record.count);
    Game_record played = game_record;

    // Against the computer a step goes a turn at a time, to where white is to move.
    EXPECT_EQ("After 4 of 6 moves", white_says('<'));
    EXPECT_EQ(4, record_shown);
    EXPECT_TRUE(board_after(4));
    EXPECT_EQ(1, player);
    EXPECT_EQ("After 0 of 6 moves", white_says('{'));
    EXPECT_TRUE(board_after(0));
    EXPECT_EQ("Nothing before!", white_says('<'));
    EXPECT_EQ("After 2 of 6 moves", white_says('>'));
    EXPECT_TRUE(board_after(2));
    EXPECT_EQ("The game as it stands", white_says('}'));
    EXPECT_TRUE(board_after(6));
    EXPECT_EQ("Nothing after!", white_says('>'));
    EXPECT_EQ(0, memcmp(&played, &game_record, sizeof played)) << "stepping changes no move";

    // Played on from an earlier point: the moves after it go, and the computer answers.
    white_says('<');
    white_says('<');
    EXPECT_EQ(2, record_shown);
    white_moves(5, 2, 6, 3); // 7-11, into the square 11-15 left
    ASSERT_EQ(3, game_record.count);
    EXPECT_EQ(3, record_shown);
    computer_moves();
    EXPECT_EQ(4, game_record.count);
    EXPECT_TRUE(board_after(4));
    EXPECT_EQ(0, memcmp(played.moves, game_record.moves, 2 * sizeof played.moves[0]));
}

// The player's move (either side's) by the pointer, the turn ended by it; its log lines.
std::string players_move(int from_x, int from_y, int to_x, int to_y)
{
    std::string log;
    int side = players_side();
    for (int i = 0; i < 2; i++) {
        ready_for_command(side);
        Command command = command_of('p');
        command.square_x = i ? to_x : from_x;
        command.square_y = i ? to_y : from_y;
        Turn_report report;
        take_command(side, command, &report);
        for (int s = 0; s < report.count; s++)
            if (report.steps[s].kind == STEP_LOG)
                log += report.steps[s].line;
    }
    return log;
}

// The log names every move in the notation as it is made, the player's and the computer's, for
// either side the player plays: captures, a crowning, a king's long move, and the result of a
// win for each side. Each computer's move here is its only one, or its only winning one.
TEST(Record, TheLogNamesEveryMoveInTheNotationAndTheResult)
{
    struct Turn {
        int from_x, from_y, to_x, to_y; // the player's move; 0 for the computer's
        const char* log;
    };
    struct Case {
        const char* name;
        int side; // the player's
        Position units;
        std::vector<Turn> turns;
        int result;
    } cases[] = {
        {"white takes black's last man and is crowned",
         1,
         {{3, 6, WHITE_MAN}, {4, 7, BLACK_MAN}},
         {{3, 6, 5, 8, "Game: White [3,6] beats Black [4,7]!\nGame: 1. 22x31\n"},
          {0, 0, 0, 0, "Game: Result 1-0\n"}},
         RESULT_WHITE},
        {"the computer, black, takes white's last man",
         1,
         {{3, 4, WHITE_MAN}, {5, 6, BLACK_MAN}},
         {{3, 4, 4, 5, "Game: 1. 14-18\n"},
          {0, 0, 0, 0,
           "Computer: [5,6] to [3,4]\nGame: Black [5,6] beats White [4,5]!\nGame: 1... 23x14\n"
           "Game: Result 0-1\n"}},
         RESULT_BLACK},
        {"playing black: the computer opens, black's king flies and takes from afar",
         2,
         {{1, 2, WHITE_MAN}, {1, 4, BLACK_MAN}, {8, 7, BLACK_KING}},
         {{0, 0, 0, 0, "Computer: [1,2] to [2,3]\nGame: 1. 5-9\n"},
          {8, 7, 4, 3, "Game: 1... 28-10\n"},
          {0, 0, 0, 0, "Computer: [2,3] to [3,4]\nGame: 2. 9-14\n"},
          {4, 3, 1, 6, "Game: Black [4,3] beats White [3,4]!\nGame: 2... 10x21\n"},
          {0, 0, 0, 0, "Game: Result 0-1\n"}},
         RESULT_BLACK},
        {"playing black: the computer, white, takes black's last man and is crowned",
         2,
         {{5, 6, WHITE_MAN}, {6, 7, BLACK_MAN}},
         {{0, 0, 0, 0,
           "Computer: [5,6] to [7,8]\nGame: White [5,6] beats Black [6,7]!\nGame: 1. 23x32\n"
           "Game: Result 1-0\n"}},
         RESULT_WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_game();
        forget_game_in_play();
        set_board(text_of(c.units));
        player = 1;
        set_mode(1);
        set_computer_level(1);
        set_chosen_side(c.side);
        game_started();
        log_moves(1);
        for (const Turn& turn : c.turns)
            EXPECT_EQ(turn.log, turn.from_x ? players_move(turn.from_x, turn.from_y, turn.to_x,
                                                           turn.to_y)
                                            : computer_moves());
        EXPECT_EQ(c.result, game_record.result);
        log_moves(0);
    }
    set_chosen_side(1);
}

// A take-back writes "Game: Take back" and nothing more: the moves it takes off leave the record,
// and the next move's line is numbered from where the game went back to, which tells the log's
// reader what was taken back. A won game taken back loses its result with its last moves.
TEST(Record, AfterATakeBackTheLogNumbersTheMovesFromWhereTheGameWentBack)
{
    forget_game();
    forget_game_in_play();
    set_board(text_of({{3, 4, WHITE_MAN}, {5, 6, BLACK_MAN}, {8, 1, BLACK_KING}}));
    player = 1;
    set_mode(1);
    set_computer_level(1);
    game_started();
    log_moves(1);
    auto take_back = [] {
        ready_for_command(1);
        Turn_report report;
        take_command(1, command_of('t'), &report);
        std::string log;
        for (int s = 0; s < report.count; s++)
            if (report.steps[s].kind == STEP_LOG)
                log += report.steps[s].line;
        return log;
    };
    // Within white's turn: its move alone goes, and the move made instead is white's first.
    EXPECT_EQ("Game: 1. 14-17\n", white_moves(3, 4, 2, 5, false));
    EXPECT_EQ("Game: Take back\n", take_back());
    EXPECT_EQ(0, game_record.count);
    EXPECT_EQ("Game: 1. 14-18\n", players_move(3, 4, 4, 5));
    std::string reply = computer_moves();
    EXPECT_EQ("Computer: [5,6] to [3,4]\nGame: Black [5,6] beats White [4,5]!\nGame: 1... 23x14\n"
              "Game: Result 0-1\n",
              reply);
    ASSERT_EQ(RESULT_BLACK, game_record.result);
    // The won game taken back: both moves and the result go; the list has no line left.
    EXPECT_EQ("Game: Take back\n", take_back());
    EXPECT_EQ(0, game_record.count);
    EXPECT_EQ(RESULT_NONE, game_record.result);
    EXPECT_EQ(0, record_list_lines(&game_record));
    EXPECT_EQ("Game: 1. 14-17\n", players_move(3, 4, 2, 5));
    log_moves(0);
}

TEST(Record, TheSwitchOffGameAndTheConsoleRecordNothing)
{
    forget_game();
    forget_game_in_play();
    new_game();
    set_mode(2);
    game_started();
    log_moves(1);
    EXPECT_EQ("", white_moves(6, 3, 5, 4));
    EXPECT_EQ(0, game_record.count);
    log_moves(0);

    // The console's computer game, whose start-up turns recording off, keeps none either.
    start_computer_game();
    record_moves(0);
    white_moves(6, 3, 5, 4);
    computer_moves();
    EXPECT_EQ(0, game_record.count);
    EXPECT_EQ("Taken back!", white_says('t'));
    forget_record();
    EXPECT_TRUE(moves_recorded());
}

TEST(Record, PastTheMostMovesKeptTheRecordBeginsAgainWhereTheBoardStands)
{
    // Two kings walking back and forth, white's on 1 and black's on 32.
    forget_game();
    forget_game_in_play();
    int board[9][9] = {{0}};
    board[2][1] = WHITE_KING;
    board[7][8] = BLACK_KING;
    int values[GAME_VALUE_COUNT] = {1, 0, 0, 0, 0, 0, 0};
    put_game(board, values);
    start_record();
    const char* walk[4] = {"1-5", "32-28", "5-1", "28-32"};
    char line[RECORD_LINE_SIZE];
    for (int i = 0; i < RECORD_MOST_MOVES + 2; i++) {
        Notation_move move;
        read_move_text(walk[i % 4], strlen(walk[i % 4]), &move);
        record_move(move, line);
    }
    // The first RECORD_MOST_MOVES moves went; the two after them begin at the board they left.
    ASSERT_EQ(2, game_record.count);
    EXPECT_EQ(2, record_shown);
    int after[9][9], side;
    ASSERT_TRUE(replay_record(&game_record, 2, after, &side));
    EXPECT_EQ(WHITE_KING, after[1][2]);
    EXPECT_EQ(BLACK_KING, after[8][7]);
    EXPECT_EQ(1, side);
}

TEST(Record, TheListNumbersTurnsTwoMovesALineAndTheResultClosesIt)
{
    Game_record record;
    memset(&record, 0, sizeof record);
    record.start_side = 1;
    const char* moves[] = {"11-15", "22-18", "15x22", "25x18"};
    for (const char* move : moves)
        read_move_text(move, strlen(move), &record.moves[record.count++]);
    EXPECT_EQ("1. 11-15 22-18\n2. 15x22 25x18\n", list_of(record));
    record.count = 3;
    record.result = RESULT_WHITE;
    EXPECT_EQ("1. 11-15 22-18\n2. 15x22\n1-0\n", list_of(record));
    // A record begun with black to move.
    record.start_side = 2;
    record.count = 2;
    record.result = RESULT_DRAW;
    EXPECT_EQ("1. ... 11-15\n2. 22-18\n1/2-1/2\n", list_of(record));
}

// A whole game played against the computer for a few turns, its record.
Game_record played_game(int turns)
{
    start_computer_game();
    for (int turn = 0; turn < turns && !winner; turn++) {
        // White plays the hint's move, as the computer would in its place.
        ready_for_command(1);
        Turn_report report;
        take_command(1, command_of('h'), &report);
        take_command(1, command_of('m'), &report);
        take_command(1, command_of('n'), &report);
        computer_moves();
    }
    return game_record;
}

TEST(Pdn, AGameSavedAndOpenedIsTheSameGameMoveByMove)
{
    Game_record played = played_game(12);
    ASSERT_GE(played.count, 20);
    Pdn_tags tags = {"Korvan game", "?", "2027.01.05", "-", "Player", "Korvan, level 1"};
    static char text[PDN_TEXT_SIZE];
    size_t length = pdn_text(&played, &tags, text);
    std::string file(text, length);
    EXPECT_EQ(0u, file.find("[Event \"Korvan game\"]\n[Site \"?\"]\n[Date \"2027.01.05\"]\n"
                            "[Round \"-\"]\n[White \"Player\"]\n[Black \"Korvan, level 1\"]\n"
                            "[Result \"*\"]\n[GameType \"42,W,8,8,N1,0\"]\n\n1. "))
        << file;
    EXPECT_EQ(std::string::npos, file.find("FEN"));
    static Game_record opened;
    int games = 0;
    char error[PDN_ERROR_SIZE];
    ASSERT_TRUE(read_pdn(text, length, &opened, &games, error)) << error << "\n" << file;
    EXPECT_EQ(1, games);
    ASSERT_EQ(played.count, opened.count);
    for (int i = 0; i < played.count; i++)
        EXPECT_EQ(0, memcmp(&played.moves[i], &opened.moves[i], sizeof played.moves[i])) << i;
    EXPECT_EQ(0, memcmp(played.start_board, opened.start_board, sizeof played.start_board));

    // From a position that is not the start, with a FEN, and a result.
    Game_record later = played;
    replay_record(&played, 5, later.start_board, &later.start_side);
    later.count = played.count - 5;
    memmove(later.moves, played.moves + 5, later.count * sizeof later.moves[0]);
    later.result = RESULT_DRAW;
    length = pdn_text(&later, &tags, text);
    file.assign(text, length);
    EXPECT_NE(std::string::npos, file.find("[SetUp \"1\"]\n[FEN \"B:W")) << file;
    EXPECT_NE(std::string::npos, file.find("1... ")) << file;
    EXPECT_EQ("1/2-1/2\n", file.substr(file.size() - 8));
    ASSERT_TRUE(read_pdn(text, length, &opened, &games, error)) << error << "\n" << file;
    EXPECT_EQ(2, opened.start_side);
    EXPECT_EQ(RESULT_DRAW, opened.result);
    ASSERT_EQ(later.count, opened.count);
    for (int i = 0; i < later.count; i++)
        EXPECT_EQ(0, memcmp(&later.moves[i], &opened.moves[i], sizeof later.moves[i])) << i;
    EXPECT_EQ(0, memcmp(later.start_board, opened.start_board, sizeof later.start_board));
}

TEST(Pdn, AFileWrittenByHandFromTheStandardReads)
{
    // A byte order mark and a line's carriage return, as editors may write them; tags in any
    // order and ones Korvan does not know, a comment before the moves and between
    // them over two lines, a line comment, a variation with a comment inside, move strengths, an
    // annotation's number, black's move numbered "1...", and a second game after the first.
    const char* file =
        "\xEF\xBB\xBF[Event \"Club evening\"]\r\n"
        "[White \"Doe, Jane\"]\n"
        "[Black \"Roe, Richard\"]\n"
        "[Site \"Leiden NED\"]\n"
        "[Date \"2026.11.30\"]\n"
        "[Round \"3\"]\n"
        "[Annotator \"Jane\"]\n"
        "[GameType \"42,W,8,8,N1,0\"]\n"
        "[Result \"1-0\"]\n"
        "\n"
        "{White opens in the centre.}\n"
        "1. 11-15 22-18 2. 15x22! {the man takes\n"
        "forward} 25x18 ; black takes back\n"
        "3. 9-13 (3. 10-14 {also} 18x9) 3... 29-25 $1\n"
        "4. 13-17?! 1-0\n"
        "\n"
        "[Event \"Second\"]\n"
        "[GameType \"42,W,8,8,N1\"]\n"
        "1. 12-16 *\n";
    static Game_record record;
    int games = 0;
    char error[PDN_ERROR_SIZE];
    ASSERT_TRUE(read_pdn(file, strlen(file), &record, &games, error)) << error;
    EXPECT_EQ(2, games);
    EXPECT_EQ(RESULT_WHITE, record.result);
    EXPECT_EQ("1. 11-15 22-18\n2. 15x22 25x18\n3. 9-13 29-25\n4. 13-17\n1-0\n", list_of(record));
}

TEST(Pdn, AnyDamageToAFileIsReadOrRefusedInOneLineNeverHalfRead)
{
    // A saved game's text with bytes changed, cut short or doubled: either a game whose every
    // move replays, or one line that names a line of the file.
    Game_record played = played_game(8);
    Pdn_tags tags = {"e", "s", "d", "r", "w", "b"};
    static char text[PDN_TEXT_SIZE];
    std::string file(text, pdn_text(&played, &tags, text));
    unsigned seed = 7;
    for (int round = 0; round < 3000; round++) {
        std::string damaged = file;
        seed = seed * 1103515245u + 12345u;
        size_t at = (seed >> 8) % damaged.size();
        const char bytes[] = "[]{}()\";x-0123456789 \n.*$%K:W";
        switch ((seed >> 4) % 3) {
        case 0: damaged[at] = bytes[(seed >> 16) % (sizeof bytes - 1)]; break;
        case 1: damaged.resize(at); break;
        default: damaged.insert(at, damaged.substr(at, (seed >> 16) % 40)); break;
        }
        static Game_record record;
        record.count = -1;
        int games = 0;
        char error[PDN_ERROR_SIZE];
        if (read_pdn(damaged.data(), damaged.size(), &record, &games, error)) {
            int board[9][9], side;
            EXPECT_TRUE(replay_record(&record, record.count, board, &side)) << damaged;
            EXPECT_GE(games, 1);
        } else {
            EXPECT_EQ(-1, record.count) << damaged;
            EXPECT_TRUE(std::string(error).rfind("line ", 0) == 0) << error;
            EXPECT_EQ(std::string::npos, std::string(error).find('\n')) << error;
        }
    }
}

TEST(Pdn, ABrokenFileIsRefusedWithItsLineAndWhatIsWrong)
{
    const std::string head = "[Event \"x\"]\n[GameType \"42,W,8,8,N1,0\"]\n";
    struct Case {
        std::string file;
        const char* error;
    } cases[] = {
        {head + "1. 11-17 *\n", "line 3: 11-17 is no move white may make here"},
        {head + "1. 11-15 15-19 *\n", "line 3: 15-19 is no move black may make here"},
        {head + "1. 11-15\n2. 22-18 18-14 *\n", "line 4: 18-14 is no move white may make here"},
        {"[Event \"x\"]\n[GameType \"21\"]\n1. 11-15 *\n",
         "line 2: GameType is not Korvan's rules (42,W,8,8,N1,0): 21"},
        {"[GameType \"42,W,8,8,N1,1\"]\n*\n",
         "line 1: GameType is not Korvan's rules (42,W,8,8,N1,0): 42,W,8,8,N1,1"},
        {"[GameType \"42,W,8,8,N1,0\"]\n[Result \"2-0\"]\n*\n",
         "line 2: Result is none of 1-0, 0-1, 1/2-1/2 and *: 2-0"},
        {head + "[FEN \"W:W33:B1\"]\n*\n",
         "line 3: a FEN that is no position of Korvan's board: W:W33:B1"},
        {head + "1. 11-15 {never closed\n*\n", "line 3: a comment { that never ends"},
        {head + "1. 11-15 (2. 1-5\n", "line 3: a variation ( that never ends"},
        {head + "[Round \"3]\n", "line 3: a tag's value that never ends"},
        {head + "[Round 3]\n", "line 3: a tag that is not [Name \"value\"]"},
        {head + "1. e3-f4 *\n", "line 3: neither a move nor a move number: e3-f4"},
        {"[Event \"x\"]\n1. 11-15 *\n",
         "line 2: no GameType tag before the moves: the game's rules are not said"},
        {"\n\n", "line 3: no game in the file"},
    };
    for (const Case& c : cases) {
        static Game_record record;
        record.count = 77;
        int games = 5;
        char error[PDN_ERROR_SIZE];
        EXPECT_FALSE(read_pdn(c.file.data(), c.file.size(), &record, &games, error)) << c.file;
        EXPECT_STREQ(c.error, error) << c.file;
        EXPECT_EQ(77, record.count) << "half-read: " << c.file;
        EXPECT_EQ(5, games);
    }
}

}
