// engine_perft.cpp: counts the computer's move tree from a table of positions and compares the
// counts, so that any machine that builds the game (the GP2X's ARMv4T among them) can show it
// generates and makes exactly the moves the rules allow; and holds the search's bit board to the
// same moves, the same boards after them and the same hash words, on thousands of random
// positions. Plain C++98 with no SDL and no test library, so that the console's own compilers can
// build it too.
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
    int count = generate_moves(position, moves, 0);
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

// The same count on the search's bit board.
static unsigned long board_perft(const Engine_board* board, int depth)
{
    if (depth == 0)
        return 1;
    Board_move moves[ENGINE_MOST_MOVES];
    int count = board_moves(board, moves, BOARD_ALL_MOVES, 0);
    if (depth == 1)
        return (unsigned long)count;
    unsigned long total = 0;
    for (int i = 0; i < count; i++) {
        Engine_board next = *board;
        make_board_move(&next, moves[i]);
        total += board_perft(&next, depth - 1);
    }
    return total;
}

// 1 when two boards hold the same units, side, hash words and counts.
static int same_board(const Engine_board* a, const Engine_board* b)
{
    for (int colour = 0; colour < 2; colour++)
        if (a->men[colour] != b->men[colour] || a->kings[colour] != b->kings[colour] ||
            a->men_count[colour] != b->men_count[colour] ||
            a->kings_count[colour] != b->kings_count[colour])
            return 0;
    return a->side == b->side && a->key == b->key && a->lock == b->lock;
}

// A fixed sequence of random numbers, the same on every machine.
static unsigned int random_state = 12345;
static unsigned int next_random()
{
    random_state = random_state * 1103515245u + 12345u;
    return (random_state >> 16) & 0x7FFF;
}

// Random positions of any mix of men and kings, some crowded, men on their far rows among them:
// the bit board lists the rules code's moves, each once and with what it takes, in the same
// order of squares or not, and leaves the same board after each, hash words and counts
// included. Returns the mismatches, each printed.
static int compare_boards(int positions)
{
    int failed = 0;
    for (int round = 0; round < positions && failed < 10; round++) {
        int board_codes[9][9];
        memset(board_codes, 0, sizeof board_codes);
        int density = 10 + (int)(next_random() % 70);
        int kings = (int)(next_random() % 100);
        for (int y = 1; y <= 8; y++)
            for (int x = 1; x <= 8; x++)
                if ((x + y) % 2 == 1 && (int)(next_random() % 100) < density) {
                    int king = (int)(next_random() % 100) < kings;
                    int black = next_random() % 2;
                    board_codes[x][y] = black ? (king ? BLACK_KING : BLACK_MAN)
                                              : (king ? WHITE_KING : WHITE_MAN);
                }
        Engine_position position;
        set_position(&position, board_codes, 1 + (int)(next_random() % 2));
        Engine_board board;
        set_board(&board, &position);
        Engine_move moves[ENGINE_MOST_MOVES];
        Board_move bit_moves[ENGINE_MOST_MOVES];
        int count = generate_moves(&position, moves, 0);
        int bit_count = board_moves(&board, bit_moves, BOARD_ALL_MOVES, 0);
        int captures = generate_moves(&position, moves + count, 1);
        Board_move bit_captures[ENGINE_MOST_MOVES];
        int bit_capture_count = board_moves(&board, bit_captures, BOARD_CAPTURES, 0);
        if (count != bit_count || captures != bit_capture_count) {
            printf("FAILED: random position %d: %d moves and %d captures, the bit board %d and "
                   "%d\n",
                   round, count, captures, bit_count, bit_capture_count);
            failed++;
            continue;
        }
        for (int i = 0; i < bit_count; i++) {
            Engine_move move = engine_move(bit_moves[i]);
            int found = -1;
            for (int j = 0; j < count; j++)
                if (moves[j].from == move.from && moves[j].to == move.to)
                    found = found < 0 ? j : -2;
            if (found < 0 || moves[found].taken != move.taken ||
                bit_moves[i].crowned != crowns(&position, move)) {
                printf("FAILED: random position %d: the bit board's move %d %d to %d %d\n", round,
                       engine_x(move.from), engine_y(move.from), engine_x(move.to),
                       engine_y(move.to));
                failed++;
                continue;
            }
            Engine_position after = position;
            make_move(&after, moves[found]);
            Engine_board expected, made = board;
            set_board(&expected, &after);
            make_board_move(&made, bit_moves[i]);
            if (!same_board(&expected, &made)) {
                printf("FAILED: random position %d: the bit board's move %d %d to %d %d leaves "
                       "another board\n",
                       round, engine_x(move.from), engine_y(move.from), engine_x(move.to),
                       engine_y(move.to));
                failed++;
            }
        }
        // Captures and crownings: the captures and every move that crowns, nothing else.
        Board_move loud[ENGINE_MOST_MOVES];
        int loud_count = board_moves(&board, loud, BOARD_CAPTURES_AND_CROWNINGS, 0);
        int expected_loud = 0;
        for (int i = 0; i < bit_count; i++)
            expected_loud += bit_moves[i].taken || bit_moves[i].crowned;
        if (loud_count != expected_loud) {
            printf("FAILED: random position %d: %d captures and crownings, not %d\n", round,
                   loud_count, expected_loud);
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
        Engine_board bits;
        set_board(&bits, &position);
        for (int depth = 1; depth <= 5 && (print || test.counts[depth - 1]); depth++) {
            unsigned long counted = perft(&position, depth);
            unsigned long bit_counted = board_perft(&bits, depth);
            if (!print && bit_counted != counted) {
                failed++;
                printf("FAILED: %s, depth %d: %lu moves on the bit board, not %lu\n", test.name,
                       depth, bit_counted, counted);
            }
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
        int mismatches = compare_boards(3000);
        failed += mismatches;
        passed += mismatches == 0;
        printf("%d passed, %d failed\n", passed, failed);
    }
    return failed != 0 || passed == 0;
}
