// A bot plays whole play scenes with thousands of random pointer actions: presses on cells and on
// empty space, drags along fruits of one kind (long enough to make power fruits, and onto power
// fruits so that they fire), back-outs, touches on the chain's own fruits, releases, and all of
// these again while the board is locked. After every frame it checks what must always hold: every
// fruit object is on its cell, staged or on its way out, the lock ends soon after the release that
// set it, no fruit object is ever made again, and a board at rest is full.
//
// A failure names the seed and the move, the last moves and the board; the same seed plays the
// same game again. ORCHARD_SOAK_SEED=n plays other games with the same mix of moves.
#include "ChainPlay.h"
#include "audio/Sound.h"
#include "play/BoardReport.h"
#include "play/Timer.h"
#include "scenes/AssetNames.h"
#include "session/Context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// A resolution with its cascades, the settle and the fall of the refill take about 3 s of game
// time; longer means nothing will unlock the board.
constexpr double kLockLimit = 5.0;
constexpr int kSize = FruitSpawner::SIZE;
constexpr std::string_view kFireClip = assets::kSoundClips[10];
constexpr std::string_view kPowerMadeClip = assets::kSoundClips[17];

struct SoakFigures {
    long moves = 0;
    long frames = 0;
    long chainsCleared = 0;
    long powersMade = 0;
    long powersFired = 0;
    double longestLock = 0.0;
    // Chains released while the board was free, by length (the last slot: that long or longer).
    std::array<long, 12> released{};
};

struct SoakRun {
    std::int32_t level;
    std::uint64_t seed;
    long moves;
    // Moves in [varyFrom, varyTo) run on frames of random length, 1/120 s to 1/3 s.
    long varyFrom = 0;
    long varyTo = 0;
};

bool onBoard(Cell c) {
    return c.x >= 0 && c.x < kSize && c.y >= 0 && c.y < kSize;
}

bool adjacent(Cell a, Cell b) {
    return !(a == b) && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

Cell cellOf(const rt::SceneObject& o) {
    const rt::Vec2 p = o.get<Fruit>()->cellPosition;
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

class ChainBot {
public:
    ChainBot(ChainPlay& play, const SoakRun& run) : play_(play), run_(run), rng_(run.seed) {
        // The countdown never ends: the result panel would not stop chains, but the score would.
        game::play().setSecondsLeft(1.0e5f);
        // Sounds are how the bot sees powers made and fired without reaching into the game.
        game::context().soundOn = true;
        play_.run.clearAudio();
        play_.forEachFruit(
            [&](Fruit& f) { newestFruit_ = std::max(newestFruit_, f.object().sequenceNumber()); });
    }

    // Plays until the moves are made or a check fails; the failure is kept in `fault`.
    void play() {
        while (figures.moves < run_.moves && fault.empty()) {
            if (game::play().boardLocked()) {
                // The player keeps touching the board while it is locked.
                if (chance(0.12)) {
                    junkMove();
                }
                frame();
                continue;
            }
            act();
            const int frames = chance(0.2) ? pick(2, 4) : 1;
            for (int i = 0; i < frames && fault.empty(); ++i) {
                frame();
            }
        }
        if (fault.empty()) {
            // The last resolution runs out and the board comes to rest full.
            if (held_) {
                release();
            }
            for (int i = 0; i < 60 * 10 && fault.empty() && !play_.atRest(); ++i) {
                frame();
            }
            if (fault.empty() && !play_.atRest()) {
                fail("the board never came to rest after the last move");
            }
        }
    }

    void print(const char* title) const {
        const SoakFigures& f = figures;
        std::printf("%s (level %d, seed %llu): %ld moves, %ld frames, %ld chains cleared, "
                    "%ld power fruits made, %ld powers fired, longest lock %.2f s\n",
                    title, run_.level, static_cast<unsigned long long>(run_.seed), f.moves,
                    f.frames, f.chainsCleared, f.powersMade, f.powersFired, f.longestLock);
        std::printf("  released chains by length:");
        for (std::size_t n = 1; n < f.released.size(); ++n) {
            std::printf(" %zu%s:%ld", n, n + 1 == f.released.size() ? "+" : "", f.released[n]);
        }
        std::printf("\n  the board at the end (row 6 first):\n%s",
                    BoardReport::boardText().c_str());
    }

    SoakFigures figures;
    std::string fault;

private:
    // --- the bot's moves --------------------------------------------------------------------

    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    Cell randomCell() { return {pick(0, kSize - 1), pick(0, kSize - 1)}; }

    // Between four cells, or off the board below it: no fruit there.
    rt::Vec2 emptySpace() {
        if (chance(0.5)) {
            const Cell c{pick(0, kSize - 2), pick(0, kSize - 2)};
            const rt::Vec2 a = play_.world(c);
            const rt::Vec2 b = play_.world({c.x + 1, c.y + 1});
            return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        }
        const rt::Vec2 low = play_.world({pick(0, kSize - 1), 0});
        return {low.x, low.y - 0.8f - 0.1f * static_cast<float>(pick(0, 8))};
    }

    void note(std::string what) {
        ++figures.moves;
        recent_.push_back("move " + std::to_string(figures.moves) + " frame " +
                          std::to_string(figures.frames) + ": " + what);
        if (recent_.size() > 12) {
            recent_.pop_front();
        }
    }

    static std::string name(Cell c) {
        return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    }

    void pressAt(Cell c) {
        play_.run.pressWorld(play_.world(c));
        held_ = true;
        note("press " + name(c));
    }
    void pressEmpty() {
        play_.run.pressWorld(emptySpace());
        held_ = true;
        note("press on empty space");
    }
    void moveTo(Cell c, const char* why) {
        play_.run.moveWorld(play_.world(c));
        note(std::string(why) + " " + name(c));
    }
    void release() {
        if (!game::play().boardLocked()) {
            const std::size_t n = play_.controller().chainFruits.size();
            ++figures.released[std::min(n, figures.released.size() - 1)];
        }
        play_.run.release();
        held_ = false;
        note("release");
    }

    // A fruit of the board that may join a chain of `kind` (-1: any).
    bool joinable(Cell c, int kind) {
        if (!onBoard(c)) {
            return false;
        }
        const rt::SceneObject* o = play_.at(c);
        if (o == nullptr || !o->compareTag(Fruit::FRUIT_TAG)) {
            return false;
        }
        const int type = o->get<Fruit>()->kind;
        return kind == -1 || type == kind || type == FruitSpawner::WILD;
    }

    // The longest path of joinable fruits found from `path.back()` within a search budget.
    void longest(std::vector<Cell>& path, int kind, std::array<bool, kSize * kSize>& used,
                 std::vector<Cell>& best, int& budget) {
        if (path.size() > best.size()) {
            best = path;
        }
        if (--budget <= 0) {
            return;
        }
        const Cell at = path.back();
        const int turn = pick(0, 7);
        for (int k = 0; k < 8; ++k) {
            static constexpr int dx[] = {1, 1, 0, -1, -1, -1, 0, 1};
            static constexpr int dy[] = {0, 1, 1, 1, 0, -1, -1, -1};
            const int d = (k + turn) % 8;
            const Cell next{at.x + dx[d], at.y + dy[d]};
            if (!joinable(next, kind) || used[next.x * kSize + next.y]) {
                continue;
            }
            const int type = play_.at(next)->get<Fruit>()->kind;
            used[next.x * kSize + next.y] = true;
            path.push_back(next);
            longest(path, kind == -1 && type != FruitSpawner::WILD ? type : kind, used, best,
                    budget);
            path.pop_back();
            used[next.x * kSize + next.y] = false;
        }
    }

    // Plans a long chain going on from `chain` (empty: from a few random starts). A small
    // search finds long chains often enough; the longest is not needed.
    static constexpr int kStarts = 10;
    static constexpr int kSearchBudget = 600;
    std::vector<Cell> planFrom(const std::vector<Cell>& chain, int kind) {
        std::vector<Cell> best = chain;
        std::vector<Cell> starts;
        if (chain.empty()) {
            for (int i = 0; i < kStarts; ++i) {
                starts.push_back(randomCell());
            }
        }
        for (int i = 0; i < (chain.empty() ? kStarts : 1); ++i) {
            std::array<bool, kSize * kSize> used{};
            std::vector<Cell> path = chain;
            for (Cell c : chain) {
                used[c.x * kSize + c.y] = true;
            }
            int k = kind;
            if (chain.empty()) {
                if (!joinable(starts[i], -1)) {
                    continue;
                }
                path.push_back(starts[i]);
                used[starts[i].x * kSize + starts[i].y] = true;
                const int type = play_.at(starts[i])->get<Fruit>()->kind;
                k = type == FruitSpawner::WILD ? -1 : type;
            }
            int budget = kSearchBudget;
            longest(path, k, used, best, budget);
        }
        return best;
    }

    // The next fruit to drag onto, or none: a neighbouring power fruit now and then, else the
    // planned path.
    std::optional<Cell> extension(const std::vector<Cell>& chain) {
        const int kind = play_.controller().chainKind();
        const Cell last = chain.back();
        if (chance(0.5)) {
            for (int i = 0; i < 8; ++i) {
                const Cell c{last.x + pick(-1, 1), last.y + pick(-1, 1)};
                if (adjacent(c, last) && joinable(c, kind) &&
                    std::find(chain.begin(), chain.end(), c) == chain.end() &&
                    play_.at(c)->get<Fruit>()->power > 0) {
                    return c;
                }
            }
        }
        const bool onPlan = plan_.size() > chain.size() &&
                            std::equal(chain.begin(), chain.end(), plan_.begin()) &&
                            joinable(plan_[chain.size()], kind);
        if (!onPlan) {
            plan_ = planFrom(chain, kind);
        }
        if (plan_.size() > chain.size()) {
            return plan_[chain.size()];
        }
        return std::nullopt;
    }

    void act() {
        if (!held_) {
            const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
            if (r < 0.1) {
                pressEmpty();
            } else if (r < 0.45) {
                pressAt(randomCell());
            } else {
                plan_ = planFrom({}, -1);
                pressAt(plan_.empty() ? randomCell() : plan_.front());
            }
            determined_ = r >= 0.45 && chance(0.8);
            return;
        }
        const std::vector<Cell> chain = play_.chainCells();
        if (chain.empty()) {
            // Pressed on nothing: sliding onto a fruit starts the chain there.
            if (chance(0.2)) {
                release();
            } else {
                plan_ = planFrom({}, -1);
                moveTo(plan_.empty() ? randomCell() : plan_.front(), "slide onto");
            }
            return;
        }
        const std::optional<Cell> next = extension(chain);
        // A determined drag follows its plan to the end with only a little dithering, so that
        // chains long enough for every power come up.
        const double noise = determined_ && next ? 0.25 : 1.0;
        const double releaseChance = next ? 0.05 * noise : 0.55;
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        double edge = releaseChance;
        const auto within = [&](double p) { return r < (edge += p * noise); };
        const Cell last = chain.back();
        if (r < releaseChance) {
            release();
        } else if (chain.size() >= 2 && within(0.08)) {
            moveTo(chain[chain.size() - 2], "back out onto");
        } else if (within(0.05)) {
            moveTo(chain[pick(0, static_cast<int>(chain.size()) - 1)], "touch chain fruit");
        } else if (within(0.07)) {
            const Cell c{last.x + pick(-1, 1), last.y + pick(-1, 1)};
            moveTo(onBoard(c) ? c : last, "drag to any neighbour");
        } else if (within(0.03)) {
            play_.run.moveWorld(emptySpace());
            note("drag onto empty space");
        } else if (within(0.02)) {
            moveTo(randomCell(), "jump to");
        } else if (next) {
            moveTo(*next, "drag onto");
        } else {
            release();
        }
    }

    void junkMove() {
        if (!held_) {
            if (chance(0.15)) {
                pressEmpty();
            } else {
                pressAt(randomCell());
            }
            return;
        }
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        if (r < 0.35) {
            release();
        } else if (r < 0.9) {
            moveTo(randomCell(), "drag while locked to");
        } else {
            play_.run.moveWorld(emptySpace());
            note("drag while locked onto empty space");
        }
    }

    // --- one frame and the checks after it --------------------------------------------------

    void frame() {
        const bool vary = figures.moves >= run_.varyFrom && figures.moves < run_.varyTo;
        if (vary) {
            play_.run.stepWith(
                std::uniform_real_distribution<double>(1.0 / 120.0, 1.0 / 3.0)(rng_));
        } else {
            play_.run.step();
        }
        ++figures.frames;
        for (const rt::AudioCommand& c : play_.run.audio()) {
            if (c.kind == rt::AudioCommand::Kind::PlayOneShot && c.clip != nullptr) {
                figures.powersFired += c.clip->name == kFireClip;
                figures.powersMade += c.clip->name == kPowerMadeClip;
            }
        }
        play_.run.clearAudio();
        check();
    }

    void fail(const std::string& what) {
        std::ostringstream out;
        const ChainController& gc = play_.controller();
        out << "level " << run_.level << ", seed " << run_.seed << ", after move " << figures.moves
            << ", frame " << figures.frames << " (game time " << play_.run.engine().time().time()
            << " s): " << what << "\n  locked " << game::play().boardLocked() << ", settle pass "
            << play_.settlePass().enabled() << ", chain kind " << gc.chainKind() << ", chain";
        for (Cell c : play_.chainCells()) {
            out << " " << name(c);
        }
        out << "\n  staged per column:";
        for (const auto& list : play_.spawner().returning) {
            out << " " << list.size();
        }
        out << "\n  last moves:\n";
        for (const std::string& m : recent_) {
            out << "    " << m << "\n";
        }
        out << "  board (row 6 first):\n" << BoardReport::boardText();
        fault = out.str();
    }

    void check() {
        const bool locked = game::play().boardLocked();
        const double now = play_.run.engine().time().time();
        if (locked && !wasLocked_) {
            lockStart_ = now;
            ++figures.chainsCleared;
        }
        if (!locked && wasLocked_) {
            figures.longestLock = std::max(figures.longestLock, now - lockStart_);
        }
        wasLocked_ = locked;
        if (locked && now - lockStart_ > kLockLimit) {
            fail("the board is still locked " + std::to_string(now - lockStart_) +
                 " s after the release");
            return;
        }

        // Off the grid and not staged is allowed only for a fruit still standing on the board
        // while a resolution runs: its turn to be destroyed has not come yet.
        std::string wrong = play_.boardFault(true, [&](const Fruit& f) {
            return locked &&
                   f.object().transform().localPosition().y < FruitSpawner::kWaitingHeight - 0.01f;
        });
        std::uint64_t newest = 0;
        play_.forEachFruit(
            [&](Fruit& f) { newest = std::max(newest, f.object().sequenceNumber()); });
        if (newest > newestFruit_) {
            wrong += "a fruit object was made during play; ";
        }
        // A settle drops and refills for the fruits staged so far: any fruit still to be
        // destroyed would be staged after it, with no refill to come, and its cell may already
        // hold another fruit.
        const bool settling = play_.settlePass().enabled();
        if (settleWasOn_ && !settling) {
            const int waiting = offGrid();
            if (waiting > 0) {
                wrong += "the board settled while " + std::to_string(waiting) +
                         " fruits were still to be destroyed or made a power fruit; ";
            }
        }
        settleWasOn_ = settling;
        if (held_ && !locked) {
            wrong += chainFault();
        }
        if (play_.atRest()) {
            wrong += play_.boardFault(false);
            play_.forEachFruit([&](Fruit& f) { wrong += restingFault(f); });
        }
        if (!wrong.empty()) {
            fail(wrong);
        }
    }

    // A fruit of a board at rest: on its cell's centre, showing its kind, a kind in play, with
    // the marks of its power and, once the finger is up, free to join a chain.
    std::string restingFault(const Fruit& f) {
        const FruitSpawner& spawner = play_.spawner();
        const Cell c = cellOf(f.object());
        const std::string at = " at " + name(c) + "; ";
        std::string wrong;
        const rt::Vec3 p = f.object().transform().localPosition();
        const float x = FruitSpawner::kFirstCell.x + FruitSpawner::kColumnSpacing * c.x;
        const float y = FruitSpawner::kFirstCell.y + FruitSpawner::kRowSpacing * c.y;
        if (std::abs(p.x - x) > 1e-3f || std::abs(p.y - y) > 1e-3f) {
            wrong += "a fruit stands off its cell" + at;
        }
        const bool inPlay = std::find(spawner.kindsInPlay.begin(), spawner.kindsInPlay.end(),
                                      f.kind) != spawner.kindsInPlay.end();
        // The wild fruit always has a power: its own, or a line power when a chain began on it.
        const bool wild = f.kind == FruitSpawner::WILD;
        if (!(inPlay || wild) || f.power < 0 || f.power > 4 || (f.power == 4 && !wild) ||
            (wild && f.power == 0)) {
            wrong +=
                "kind " + std::to_string(f.kind) + " with power " + std::to_string(f.power) + at;
        }
        if (f.kind >= 0 && f.kind < FruitSpawner::KINDS &&
            (f.RenderSprite->sprite() != spawner.pictures[f.kind] ||
             f.SelectSprite->sprite() != spawner.highlightPictures[f.kind])) {
            wrong += "a fruit shows another kind's picture" + at;
        }
        // Row and column marks for the line powers, and a glow for every power.
        static constexpr int kMarks[] = {0, 2, 2, 3, 1};
        int marks = 0;
        for (int i = 2; i < f.object().childCount(); ++i) {
            marks += !f.object().child(i)->isDeleted();
        }
        if (f.power >= 0 && f.power <= 4 && marks != kMarks[f.power]) {
            wrong += std::to_string(marks) + " power marks on a fruit of power " +
                     std::to_string(f.power) + at;
        }
        if (!held_ &&
            (!f.object().compareTag(Fruit::FRUIT_TAG) || f.object().child(1)->activeSelf())) {
            wrong += "a fruit is still selected" + at;
        }
        return wrong;
    }

    // Fruits in no cell and not staged, the power fruit being made among them.
    int offGrid() {
        std::set<const rt::SceneObject*> placed;
        for (const auto& column : play_.spawner().cells) {
            placed.insert(column.begin(), column.end());
        }
        int n = 0;
        play_.forEachFruit(
            [&](Fruit& f) { n += !placed.count(&f.object()) && !play_.isStaged(&f.object()); });
        return n;
    }

    // What the drawn chain must look like: distinct neighbouring selected fruits of its kind,
    // one segment between each pair.
    std::string chainFault() {
        const ChainController& gc = play_.controller();
        const auto& list = gc.chainFruits;
        std::string wrong;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Fruit& f = *list[i]->get<Fruit>();
            if (!list[i]->compareTag(Fruit::FRUIT_SELECT_TAG)) {
                wrong += "a chain fruit is not selected; ";
            }
            if (std::find(list.begin(), list.begin() + i, list[i]) != list.begin() + i) {
                wrong += "a fruit twice in the chain; ";
            }
            if (i > 0 && !adjacent(cellOf(*list[i - 1]), cellOf(*list[i]))) {
                wrong += "chain fruits " + std::to_string(i - 1) + " and " + std::to_string(i) +
                         " are not neighbours; ";
            }
            if (f.kind != FruitSpawner::WILD && f.kind != gc.chainKind()) {
                wrong += "a chain fruit of another kind; ";
            }
            if (play_.at(cellOf(*list[i])) != list[i]) {
                wrong += "a chain fruit is not on its cell; ";
            }
        }
        if (gc.chainLines.size() + 1 != std::max<std::size_t>(list.size(), 1)) {
            wrong += std::to_string(gc.chainLines.size()) + " segments for " +
                     std::to_string(list.size()) + " chain fruits; ";
        }
        return wrong;
    }

    ChainPlay& play_;
    SoakRun run_;
    std::mt19937_64 rng_;
    bool held_ = false;
    bool determined_ = false;
    bool wasLocked_ = false;
    bool settleWasOn_ = false;
    double lockStart_ = 0.0;
    std::uint64_t newestFruit_ = 0;
    std::vector<Cell> plan_;
    std::deque<std::string> recent_;
};

SoakFigures soak(SoakRun run, const char* title) {
    if (const char* seed = std::getenv("ORCHARD_SOAK_SEED")) {
        run.seed = std::strtoull(seed, nullptr, 0);
    }
    ChainPlay play(run.level, run.seed);
    ChainBot bot(play, run);
    bot.play();
    bot.print(title);
    EXPECT_EQ(bot.fault, "");
    return bot.figures;
}

// The bot must reach the rare paths, or the soak proves little about them. A chain long enough
// for the wild fruit is common only with six kinds in play.
void expectAllKindsOfPlay(const SoakFigures& f, long moves, bool wildChains) {
    EXPECT_GE(f.moves, moves);
    EXPECT_GT(f.chainsCleared, moves / 40);
    EXPECT_GE(f.powersMade, 3);
    EXPECT_GE(f.powersFired, 3);
    if (wildChains) {
        const long wild = std::accumulate(f.released.begin() + 9, f.released.end(), 0L);
        EXPECT_GT(wild, 0) << "no chain long enough for a wild fruit";
    }
}

} // namespace

// Three levels, one per number of kinds in play; 15,000 moves together.
class ChainSoak : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(ChainSoak, RandomPlayKeepsEveryFruitAccountedFor) {
    const std::int32_t level = GetParam();
    const SoakRun run{
        .level = level, .seed = 0xC4A1'0000ULL + static_cast<std::uint64_t>(level), .moves = 5000};
    expectAllKindsOfPlay(soak(run, "chain soak"), run.moves, level <= 110);
}

INSTANTIATE_TEST_SUITE_P(SixSevenAndEightKinds, ChainSoak, ::testing::Values(60, 130, 200),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Long and uneven frames let several timed steps fall due in one frame, which changes the order
// in which the resolution, the clears, the settle and the falls meet.
TEST(ChainSoakUnevenFrames, RandomPlayOnFramesOfRandomLength) {
    const SoakRun run{
        .level = 200, .seed = 0xF2A3E5ULL, .moves = 6000, .varyFrom = 1000, .varyTo = 5000};
    expectAllKindsOfPlay(soak(run, "chain soak, uneven frames"), run.moves, false);
}

// Found by the uneven-frames soak: a chain of three or more released on a frame of 0.2 s or more
// was refilled while its last fruits were still waiting to be destroyed. They were staged after the
// refill, emptying cells that other fruits had fallen into, and the board came to rest with holes.
TEST(ChainSoakUnevenFrames, AChainReleasedOnALongFrameIsClearedBeforeTheBoardSettles) {
    const std::array<std::string, 7> board = {"0 1 2 3 4 5 6",  //
                                              "1 2 3 4 5 6 0",  //
                                              "2 3 4 5 6 0 1",  //
                                              "3 4 5 6 0 1 2",  //
                                              "4 5 6 0 1 2 3",  //
                                              "5 6 0 1 2 3 4",  //
                                              "7 7 7 7 7 1 2"}; // row 0
    ChainPlay play(200);
    // The settle pass's first frame arms it for 10 s: only later resolutions show the fault.
    play.setBoard(board);
    play.drag({{0, 0}, {1, 0}});
    ASSERT_TRUE(play.settle());
    play.setBoard(board);
    play.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, false);
    play.run.release();
    for (int i = 0; i < 12; ++i) {
        play.run.stepWith(0.25);
    }
    ASSERT_TRUE(play.settle());
    EXPECT_EQ(play.boardFault(false), "");
}
