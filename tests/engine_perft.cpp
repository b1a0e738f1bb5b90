// engine_perft.cpp: counts the computer's move tree from a table of positions and compares the
// counts, so that any machine that builds the game (the GP2X's ARMv4T among them) can show it
// generates and makes exactly the moves the rules allow; and, on thousands of random positions,
// holds each move's hash words and unit counts to those of the board it leaves, and the lists of
// captures to the moves that take. Plain C++98 with no SDL and no test library, so that the
// console's own compilers can build it too.
#include <stdio.h>
#include <string.h>

#include "engine.h"
#include "units.h"

// Moves at the end of every line of play that is depth plies long.
static unsigned long perft(const Engine_position* position, int depth)
{
    if (depth == 0)
        return 1;
    Engine_move moves[ENGINE_MOST_MOVES];
    int count = generate_moves(position, moves, ENGINE_ALL_MOVES);
    if (depth == 1)
        return (unsigned long)count;
    unsigned long total = 0;
    for (int i = 0; i < count; i++) {
        Engine_position next = *position;
        make_move(&next, moves[i]);
        total += perft(&next, depth - 1);
    }
    return total;
}

// 1 when two positions hold the same units, side to move, hash words and counts.
static int same_position(const Engine_position* a, const Engine_position* b)
{
    for (int colour = 0; colour < 2; colour++)
        if (a->men[colour] != b->men[colour] || a->kings[colour] != b->kings[colour] ||
            a->men_count[colour] != b->men_count[colour] ||
            a->kings_count[colour] != b->kings_count[colour])
            return 0;
    return a->colour == b->colour && a->key == b->key && a->lock == b->lock;
}

// The position set up afresh from the units of another, as the game's board would give it.
static Engine_position set_up_again(const Engine_position* position)
{
    int board[9][9];
    memset(board, 0, sizeof board);
    for (int square = 0; square < ENGINE_SQUARES; square++)
        board[engine_x(square)][engine_y(square)] = unit_on(position, square);
    Engine_position again;
    set_position(&again, board, position->colour == 0 ? 1 : 2);
    return again;
}

// A fixed sequence of random numbers, the same on every machine.
static unsigned int random_state = 12345;
static unsigned int next_random()
{
    random_state = random_state * 1103515245u + 12345u;
    return (random_state >> 16) & 0x7FFF;
}

// Random positions of any mix of men and kings, some crowded, men on their far rows among them:
// every move is listed once, says rightly whether it crowns, and leaves the hash words and counts
// of the same board set up afresh; the captures are the moves that take, and the captures and
// crownings those that take or crown. Returns the mismatches, each printed.
static int check_random_positions(int positions)
{
    int failed = 0;
    for (int round = 0; round < positions && failed < 10; round++) {
        int board[9][9];
        memset(board, 0, sizeof board);
        int density = 10 + (int)(next_random() % 70);
        int kings = (int)(next_random() % 100);
        for (int y = 1; y <= 8; y++)
            for (int x = 1; x <= 8; x++)
                if ((x + y) % 2 == 1 && (int)(next_random() % 100) < density) {
                    int king = (int)(next_random() % 100) < kings;
                    int black = next_random() % 2;
                    board[x][y] = black ? (king ? BLACK_KING : BLACK_MAN)
                                        : (king ? WHITE_KING : WHITE_MAN);
                }
        Engine_position position;
        set_position(&position, board, 1 + (int)(next_random() % 2));
        Engine_move moves[ENGINE_MOST_MOVES];
        int count = generate_moves(&position, moves, ENGINE_ALL_MOVES);
        int takes = 0, takes_or_crowns = 0;
        for (int i = 0; i < count; i++) {
            Engine_move move = moves[i];
            takes += move.taken != 0;
            takes_or_crowns += move.taken || move.crowned;
            int twice = 0;
            for (int j = 0; j < i; j++)
                twice |= moves[j].from == move.from && moves[j].to == move.to;
            Engine_position after = position;
            make_move(&after, move);
            Engine_position again = set_up_again(&after);
            int unit = unit_on(&position, move.from);
            int crowns = (unit == WHITE_MAN || unit == BLACK_MAN) &&
                         unit_on(&after, move.to) != unit;
            const char* fault = twice                             ? "is listed twice"
                                : crowns != (int)move.crowned     ? "crowns otherwise than it says"
                                : !same_position(&after, &again) ? "leaves another position"
                                                                  : 0;
            if (fault) {
                printf("FAILED: random position %d: the move %d %d to %d %d %s\n", round,
                       engine_x(move.from), engine_y(move.from), engine_x(move.to),
                       engine_y(move.to), fault);
                failed++;
            }
        }
        Engine_move listed[ENGINE_MOST_MOVES];
        int captures = generate_moves(&position, listed, ENGINE_CAPTURES);
        int loud = generate_moves(&position, listed, ENGINE_CAPTURES_AND_CROWNINGS);
        if (captures != takes || loud != takes_or_crowns) {
            printf("FAILED: random position %d: %d captures and %d captures and crownings, not "
                   "%d and %d\n",
                   round, captures, loud, takes, takes_or_crowns);
            failed++;
        }
    }
    return failed;
}

struct Perft_case {
    const char* name;
    const char* rows[8]; // row 1 first; in each row the codes of columns 1 to 8, as a save has them
    int side;
    unsigned long counts[5]; // from depth 1 on; 0 ends the list
};

static const Perft_case cases[] = {
    {"the start of a game",
     {"01010101", "10101010", "01010101", "00000000", "00000000", "30303030", "03030303",
      "30303030"},
     1, {7, 49, 379, 2872, 23582}},
    {"a crowded middle game, black to move",
     {"01010100", "10100010", "00010001", "10103000", "03000100", "30000030", "03030003",
      "30303000"},
     2, {6, 54, 390, 3586, 27181}},
    {"kings in the endgame, white to move",
     {"00000000", "00200000", "00000000", "00004000", "01000000", "00000000", "00030000",
      "00000020"},
     1, {17, 202, 3251, 31275, 488783}},
    {"kings in the endgame, black to move",
     {"00000000", "00200000", "00000000", "00004000", "01000000", "00000000", "00030000",
      "00000020"},
     2, {14, 233, 2297, 36621, 339852}},
    {"men on their far rows, as a loaded save may have them",
     {"03000000", "00000000", "00000000", "00100000", "00030000", "00000000", "00000000",
      "10000000"},
     1, {2, 2, 4, 8, 12}},
    {"a king before units side by side and a man behind them",
     {"00000000", "20000000", "03000000", "00300000", "00000000", "00001000", "00000400",
      "00000000"},
     1, {3, 18, 117, 913, 8131}},
};

int main(int argc, char** argv)
{
    int print = argc > 1 && strcmp(argv[1], "--print") == 0;
    int passed = 0, failed = 0;
    for (unsigned c = 0; c < sizeof cases / sizeof cases[0]; c++) {
        const Perft_case& test = cases[c];
        int board[9][9];
        memset(board, 0, sizeof board);
        for (int y = 1; y <= 8; y++)
            for (int x = 1; x <= 8; x++)
                board[x][y] = test.rows[y - 1][x - 1] - '0';
        Engine_position position;
        set_position(&position, board, test.side);
        if (print)
            printf("%s:", test.name);
        for (int depth = 1; depth <= 5 && (print || test.counts[depth - 1]); depth++) {
            unsigned long counted = perft(&position, depth);
            if (print) {
                printf(" %lu", counted);
            } else if (counted == test.counts[depth - 1]) {
                passed++;
            } else {
                failed++;
                printf("FAILED: %s, depth %d: %lu moves, not %lu\n", test.name, depth, counted,
                       test.counts[depth - 1]);
            }
        }
        if (print)
            printf("\n");
    }
    if (!print) {
        int mismatches = check_random_positions(3000);
        failed += mismatches;
        passed += mismatches == 0;
        printf("%d passed, %d failed\n", passed, failed);
    }
    return failed != 0 || passed == 0;
}
