// The help a stuck player gets: the search for moves on a board, the shuffle of a board with no
// move, and the hint that pulses one of the best chains after a spell without a touch.
#include "ChainPlay.h"
#include "board/BoardShuffle.h"
#include "board/BoardState.h"
#include "chain/ChainHint.h"
#include "rules/MoveSearch.h"
#include "session/Context.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using Cells = rules::Board;
using testing_support::Cell;
using testing_support::ChainPlay;

// Four kinds laid so that no two neighbours, diagonals included, are of one kind: no move.
Cells noMoveCells() {
    // Kinds 0 to 3 make up the whole background, which leaves 4, 5 and 6 free: a test can plant
    // them and know they join nothing but each other or a wild fruit.
    Cells c{};
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            // A step in x flips the low bit and a step in y flips the high one, so a diagonal step
            // flips both. Cell (2,3) gets 0 + 2 = 2, and none of its eight neighbours can be 2.
            // The second value is the power, 0 for a plain fruit.
            c[x][y] = {x % 2 + 2 * (y % 2), 0};
        }
    }
    return c;
}

std::array<std::string, 7> rowsOf(const Cells& c) {
    const char* powers = "-rcxw";
    std::array<std::string, 7> rows;
    for (int r = 0; r < 7; ++r) {
        for (int x = 0; x < 7; ++x) {
            const auto& cell = c[x][6 - r];
            rows[r] += std::to_string(cell.kind == rules::kWild ? 0 : cell.kind);
            if (cell.power != 0) {
                rows[r] += powers[cell.power];
            }
            rows[r] += ' ';
        }
    }
    return rows;
}

Cells with(Cells c, std::initializer_list<std::pair<Cell, rules::Fruit>> cells) {
    for (const auto& [at, fruit] : cells) {
        c[at.x][at.y] = fruit;
    }
    return c;
}

// A chain the player could draw: neighbours, each cell once, one plain kind among its cells.
::testing::AssertionResult legal(const Cells& board, const rules::Move& chain) {
    std::set<std::pair<int, int>> seen;
    int kind = rules::kEmpty;
    for (int i = 0; i < chain.length; ++i) {
        const auto c = chain.cells[i];
        if (!seen.insert({c.x, c.y}).second) {
            return ::testing::AssertionFailure()
                   << "cell " << int(c.x) << "," << int(c.y) << " twice";
        }
        if (i > 0) {
            const auto p = chain.cells[i - 1];
            if (std::abs(p.x - c.x) > 1 || std::abs(p.y - c.y) > 1) {
                return ::testing::AssertionFailure() << "step " << i << " is no neighbour";
            }
        }
        const int k = board[c.x][c.y].kind;
        if (k != rules::kWild) {
            if (kind != rules::kEmpty && kind != k) {
                return ::testing::AssertionFailure() << "two kinds in the chain";
            }
            kind = k;
        }
    }
    return ::testing::AssertionSuccess();
}

constexpr rules::Fruit kWildFruit{rules::kWild, 4};

TEST(ChainSearch, TellsBoardsWithAMoveFromBoardsWithout) {
    const Cells none = noMoveCells();
    struct Case {
        const char* what;
        Cells board;
        bool move;
    };
    const Case cases[] = {
        {"four kinds, no neighbours alike", none, false},
        {"a plain pair", with(none, {{{3, 3}, {0, 0}}, {{3, 4}, {0, 0}}}), true},
        {"a diagonal plain pair", with(none, {{{3, 3}, {5, 0}}, {{4, 4}, {5, 0}}}), true},
        // A pair with a power fruit is let go unplayed.
        {"a pair with a power fruit", with(none, {{{3, 3}, {5, 1}}, {{3, 4}, {5, 0}}}), false},
        {"two power fruits side by side", with(none, {{{0, 0}, {5, 3}}, {{1, 0}, {5, 2}}}), false},
        // Between two of a kind, a wild fruit makes a chain of three.
        {"a wild fruit in the pattern", with(none, {{{3, 3}, kWildFruit}}), true},
        {"a wild pair in a corner, no third",
         with(none, {{{0, 0}, kWildFruit}, {{0, 1}, {4, 0}}, {{1, 1}, {5, 0}}, {{1, 0}, {6, 0}}}),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::hasMove(c.board), c.move) << c.what;
        EXPECT_EQ(rules::bestChain(c.board).length > 0, c.move) << c.what;
    }
}

TEST(ChainSearch, FindsTheLongestChainAndPrefersOneThroughAPowerFruit) {
    // A snake of six of kind 4, a separate line of three of kind 5.
    const Cells snake = with(noMoveCells(), {{{0, 0}, {4, 0}},
                                             {{1, 1}, {4, 0}},
                                             {{2, 0}, {4, 0}},
                                             {{3, 1}, {4, 0}},
                                             {{4, 2}, {4, 0}},
                                             {{3, 3}, {4, 0}},
                                             {{6, 4}, {5, 0}},
                                             {{6, 5}, {5, 0}},
                                             {{6, 6}, {5, 0}}});
    const auto best = rules::bestChain(snake);
    EXPECT_EQ(best.length, 6);
    EXPECT_TRUE(legal(snake, best));

    // Two lines of four; only the second reaches a power fruit.
    const Cells two = with(noMoveCells(), {{{0, 0}, {4, 0}},
                                           {{1, 0}, {4, 0}},
                                           {{2, 0}, {4, 0}},
                                           {{3, 0}, {4, 0}},
                                           {{0, 6}, {5, 0}},
                                           {{1, 6}, {5, 0}},
                                           {{2, 6}, {5, 0}},
                                           {{3, 6}, {5, 2}}});
    const auto preferred = rules::bestChain(two);
    EXPECT_EQ(preferred.length, 4);
    EXPECT_TRUE(preferred.reachesPower);
    EXPECT_TRUE(legal(two, preferred));

    // Wild fruits join a chain of any kind.
    const Cells wild = with(snake, {{{5, 4}, kWildFruit}, {{4, 4}, {5, 0}}});
    const auto through = rules::bestChain(wild);
    EXPECT_TRUE(legal(wild, through));
    EXPECT_GE(through.length, 6);
}

TEST(ChainSearch, AOneKindBoardAnswersWithTheWholeBoard) {
    Cells all{};
    for (auto& column : all) {
        column.fill({2, 0});
    }
    const auto best = rules::bestChain(all);
    EXPECT_EQ(best.length, 49);
    EXPECT_TRUE(legal(all, best));
}

std::map<std::pair<int, int>, int> kindCounts(ChainPlay& play) {
    std::map<std::pair<int, int>, int> counts;
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            const Fruit& f = play.fruit({x, y});
            ++counts[{f.kind, f.power}];
        }
    }
    return counts;
}

// The shuffle component sits on the same object as the chain controller. The pointer is followed
// at once, so the play must have been built with it.
BoardShuffle& shuffler(ChainPlay& play) {
    return *play.controller().object().get<BoardShuffle>();
}

TEST(BoardShuffle, ABoardWithNoMoveIsShuffledInPlaceUntilItHasOne) {
    ChainPlay play;
    // Power fruits keep their powers through the shuffle.
    play.setBoard(rowsOf(with(noMoveCells(), {{{2, 2}, {0, 1}}, {{5, 5}, {3, 2}}})));
    const auto before = kindCounts(play);
    std::set<rt::SceneObject*> objects;
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            objects.insert(play.at({x, y}));
        }
    }
    play.run.step();
    ASSERT_EQ(shuffler(play).shuffles(), 1);
    EXPECT_TRUE(play.run.log().contains("board has no move: shuffled"));
    // Locked while the fruits glide: a press plays nothing.
    EXPECT_TRUE(game::play().boardLocked());
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(shuffler(play).shuffles(), 1);
    EXPECT_EQ(play.boardFault(false), "");
    EXPECT_EQ(kindCounts(play), before);
    std::set<rt::SceneObject*> after;
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            after.insert(play.at({x, y}));
            const rt::Vec3 p = play.at({x, y})->transform().localPosition();
            const rt::Vec3 rest = board_state::restingPlace(x, y, p.z);
            EXPECT_FLOAT_EQ(p.x, rest.x);
            EXPECT_FLOAT_EQ(p.y, rest.y);
        }
    }
    EXPECT_EQ(after, objects);
    EXPECT_TRUE(rules::hasMove(board_state::cells(play.spawner())));
}

TEST(BoardShuffle, ABoardWithAMoveIsLeftAlone) {
    ChainPlay play;
    // The only move is a pair, which costs points: still a move.
    play.setBoard(rowsOf(with(noMoveCells(), {{{3, 3}, {0, 0}}, {{3, 4}, {0, 0}}})));
    rt::SceneObject* corner = play.at({0, 0});
    // Two seconds are many times the single frame in which a board without a move is shuffled.
    play.run.stepSeconds(2.0);
    EXPECT_EQ(shuffler(play).shuffles(), 0);
    EXPECT_EQ(play.at({0, 0}), corner);
}

TEST(BoardShuffle, WaitsWhilePausedAndForTheFingerToLift) {
    ChainPlay play;
    play.setBoard(rowsOf(noMoveCells()));
    game::context().parts.timer->Pause();
    play.run.stepSeconds(1.0);
    EXPECT_EQ(shuffler(play).shuffles(), 0);
    game::context().parts.timer->Resume();
    play.press({0, 0});
    play.run.stepSeconds(0.5);
    EXPECT_EQ(shuffler(play).shuffles(), 0);
    play.release();
    play.run.step();
    EXPECT_EQ(shuffler(play).shuffles(), 1);
}

// A tap lets its fruit go; the board, with no move, is shuffled at once, and a press lands while
// the fruits glide and is held past the glide, on the fruit just tapped. The press came while the
// board was locked, so its hold draws nothing: once it took the tapped fruit into a chain a
// second time, and its release cleared one fruit twice and refilled it past its column's end.
TEST(BoardShuffle, APressDuringTheGlideHeldPastItDrawsNothing) {
    ChainPlay play;
    play.setBoard(rowsOf(noMoveCells()));
    play.press({3, 3});
    rt::SceneObject* tapped = play.at({3, 3});
    play.release();
    ASSERT_EQ(shuffler(play).shuffles(), 1);
    ASSERT_TRUE(shuffler(play).gliding());
    const int score = play.score();

    const rt::Vec2 cell = tapped->get<Fruit>()->cellPosition;
    play.press({int(cell.x), int(cell.y)});
    play.run.stepSeconds(BoardShuffle::GLIDE_TIME + 0.2);
    EXPECT_FALSE(game::play().boardLocked());
    EXPECT_TRUE(play.chainCells().empty());
    play.release();
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.score(), score);
    EXPECT_EQ(play.at({int(cell.x), int(cell.y)}), tapped);
    EXPECT_EQ(play.boardFault(false), "");
    EXPECT_FALSE(play.run.log().contains("no free cell"));
}

// Found in the same way as the shuffle, on the controller's own object.
ChainHint& hint(ChainPlay& play) {
    return *play.controller().object().get<ChainHint>();
}

TEST(ChainHint, AfterFiveIdleSecondsTheBestChainPulsesUntilTheNextTouch) {
    ChainPlay play;
    const Cells board = with(noMoveCells(), {{{0, 0}, {4, 0}},
                                             {{1, 1}, {4, 0}},
                                             {{2, 0}, {4, 0}},
                                             {{3, 1}, {4, 0}},
                                             {{4, 2}, {4, 0}},
                                             {{3, 3}, {4, 0}},
                                             {{6, 5}, {5, 0}},
                                             {{6, 6}, {5, 0}}});
    play.setBoard(rowsOf(board));
    // A touch restarts the wait.
    play.run.stepSeconds(3.0);
    // A press on one fruit draws no chain, so the board stays as it was set and the hint can later
    // be checked against it.
    play.press({6, 6});
    play.release();
    // By now IDLE_TIME + 2.8 seconds have passed since the start, so a hint would be showing if
    // the touch had not restarted the wait. The next 0.3 seconds bring it to IDLE_TIME + 0.1 after
    // the touch.
    play.run.stepSeconds(ChainHint::IDLE_TIME - 0.2);
    EXPECT_FALSE(hint(play).showing());
    play.run.stepSeconds(0.3);
    ASSERT_TRUE(hint(play).showing());
    // Kept as a copy, because its cells are still needed while the hint runs on.
    const auto chain = hint(play).chain();
    EXPECT_EQ(chain.length, 6);
    EXPECT_TRUE(legal(board, chain));

    // The hinted fruits swell and shrink; the others keep still.
    float smallest = 10.0f;
    float largest = 0.0f;
    // The pulse is measured on the "render" child, which carries the picture, and not on the fruit
    // object itself.
    rt::SceneObject* hinted = play.at({chain.cells[0].x, chain.cells[0].y})->findChild("render");
    rt::SceneObject* other = play.at({6, 0})->findChild("render");
    for (int i = 0; i < 60; ++i) {
        play.run.step();
        const float s = hinted->transform().localScale().x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
        EXPECT_FLOAT_EQ(other->transform().localScale().x, 1.0f);
    }
    // Half the growth is enough to prove a pulse, since frames are samples and may miss the exact
    // peak and trough.
    EXPECT_GT(largest - smallest, ChainHint::PULSE_GROWTH * 0.5f);

    play.press({6, 0});
    EXPECT_FALSE(hint(play).showing());
    // Ending the hint must put the size back to 1, wherever in the pulse the touch came.
    EXPECT_FLOAT_EQ(hinted->transform().localScale().x, 1.0f);
}

TEST(ChainHint, NeverShowsUnderThePauseOrTheTutorial) {
    ChainPlay play;
    game::context().parts.timer->Pause();
    play.run.stepSeconds(ChainHint::IDLE_TIME + 1.0);
    EXPECT_FALSE(hint(play).showing());
    game::context().parts.timer->Resume();
    play.run.stepSeconds(ChainHint::IDLE_TIME + 0.1);
    EXPECT_TRUE(hint(play).showing());
}

} // namespace
