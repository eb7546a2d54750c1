// A whole play scene in the headless runner, with the board under the test's control: set the
// kinds and powers of the cells, drag chains through cells, step until the board settles, and
// check that every fruit object is where the board says it is.
//
//   ChainPlay play(1);
//   play.setBoard({"0 0 0 1 1 1 2",   // row 6, the top
//                  ...,
//                  "3 3 3r 4 4 4 5"}); // row 0; a letter after the kind is its power
//   play.drag({{0, 0}, {1, 0}, {2, 0}});
//   play.settle();
#pragma once

#include "TestWorld.h"
#include "board/BoardShuffle.h"
#include "board/Fruit.h"
#include "board/FruitMove.h"
#include "board/FruitSpawner.h"
#include "board/SettlePass.h"
#include "chain/ChainController.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/Engine.h"
#include "runtime/Renderers.h"
#include "scenes/PlayScene.h"
#include "session/Context.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct Cell {
    int x;
    int y;
    bool operator==(const Cell&) const = default;
};

// Failure messages show cells as (x,y).
inline void PrintTo(const Cell& c, std::ostream* os) {
    *os << "(" << c.x << "," << c.y << ")";
}

// Every cell of one kind: any path of neighbours is a chain.
inline std::array<std::string, 7> boardOfOneKind(int kind) {
    std::array<std::string, 7> rows;
    const char k = static_cast<char>('0' + kind);
    rows.fill(std::string{k, ' ', k, ' ', k, ' ', k, ' ', k, ' ', k, ' ', k});
    return rows;
}

class ChainPlay {
public:
    // `prepare` runs before the scene opens (to load pictures, for instance).
    explicit ChainPlay(std::int32_t level = 1, std::uint64_t seed = 0x5eedULL,
                       const std::function<void(rt::Engine&)>& prepare = {})
        : run(rt::HeadlessOptions{.engine = {.seed = seed}}) {
        if (prepare) {
            prepare(run.engine());
        }
        // The tutorial has been seen: the countdown starts at once.
        run.engine().prefs().setInt("FT", 1);
        game::play().choose(std::make_shared<Player>(Player{.Level = level,
                                                            .Locked = false,
                                                            .Stars = 0,
                                                            .BestScore = 0,
                                                            .Target = 1000,
                                                            .GameTime = 60}));
        scenes::registerPlayScene(run.world());
        run.open(scenes::kPlayScene);
        run.step(2);
    }

    // The level as a player meets it, opened as `--level` opens it: its own record as a first
    // run's store holds it (its target and its countdown) instead of the fixed record above, and
    // the run's ads and sounds beside it, for frames saved for a person to look at. A first play
    // shows the tutorial and holds the countdown until it is closed.
    struct OwnRecord {
        bool firstPlay = false;
    };
    ChainPlay(OwnRecord record, std::int32_t level, std::uint64_t seed = 0x5eedULL,
              const std::function<void(rt::Engine&)>& prepare = {})
        : run(rt::HeadlessOptions{.engine = {.seed = seed}}) {
        if (prepare) {
            prepare(run.engine());
        }
        run.engine().prefs().setInt("FT", record.firstPlay ? 0 : 1);
        scenes::registerPlayScene(run.world());
        scenes::registerLevelStartScene(run.world(), level);
        run.open(scenes::kLevelStartScene);
        // The starter's frame opens the play; then the play's first two, as above.
        run.step(3);
    }

    FruitSpawner& spawner() { return *game::context().parts.board; }
    ChainController& controller() { return *game::context().parts.chain; }
    SettlePass& settlePass() { return *game::context().parts.chain->settlePass; }
    rt::SceneObject* at(Cell c) { return spawner().cells[c.x][c.y]; }
    Fruit& fruit(Cell c) { return *at(c)->get<Fruit>(); }
    int score() const { return game::play().score(); }

    // Rows from the top (row 6) down; each cell is a kind digit, optionally followed by a power
    // letter: r row, c column, x both, w wild (the wild fruit is kind 8 whatever digit is given).
    void setBoard(const std::array<std::string, 7>& rows) {
        for (int r = 0; r < 7; ++r) {
            std::istringstream in(rows[r]);
            std::string cell;
            for (int x = 0; x < 7; ++x) {
                in >> cell;
                const int y = 6 - r;
                int power = 0;
                if (cell.size() > 1) {
                    power = std::string("-rcxw").find(cell[1]);
                }
                setCell({x, y}, cell[0] - '0', power);
            }
        }
    }

    void setCell(Cell c, int kind, int power = 0) {
        // The game changes fruits only under the board's lock; a test that changes them by hand
        // tells the board's helpers, as the lock would.
        if (auto* shuffle = controller().object().get<BoardShuffle>()) {
            shuffle->boardChanged();
        }
        Fruit& f = fruit(c);
        f.power = power;
        f.kind = power == 4 ? FruitSpawner::WILD : kind;
        f.RenderSprite->setSprite(spawner().pictures[f.kind]);
        f.SelectSprite->setSprite(spawner().highlightPictures[f.kind]);
    }

    rt::Vec2 world(Cell c) {
        const rt::Vec3 local{FruitSpawner::kFirstCell.x + FruitSpawner::kColumnSpacing * c.x,
                             FruitSpawner::kFirstCell.y + FruitSpawner::kRowSpacing * c.y, 0.0f};
        const rt::Vec3 w = spawner().fruitParent->transform().transformPoint(local);
        return {w.x, w.y};
    }

    // Press on the first cell, one frame on each further cell, then release on the last.
    void drag(const std::vector<Cell>& cells, bool releaseAtEnd = true) {
        run.pressWorld(world(cells.front()));
        run.step();
        for (std::size_t i = 1; i < cells.size(); ++i) {
            run.moveWorld(world(cells[i]));
            run.step();
        }
        if (releaseAtEnd) {
            run.release();
            run.step();
        }
    }

    // One frame each, for tests that time the pointer themselves.
    void press(Cell c) {
        run.pressWorld(world(c));
        run.step();
    }
    void moveTo(Cell c) {
        run.moveWorld(world(c));
        run.step();
    }
    void release() {
        run.release();
        run.step();
    }

    // The chain being drawn or resolved, as cells.
    std::vector<Cell> chainCells() {
        std::vector<Cell> cells;
        for (const rt::SceneObject* o : controller().chainFruits) {
            const rt::Vec2 p = o->get<Fruit>()->cellPosition;
            cells.push_back({int(p.x), int(p.y)});
        }
        return cells;
    }

    // Waiting above its column for the refill.
    bool isStaged(const rt::SceneObject* o) {
        for (const auto& list : spawner().returning) {
            if (std::find(list.begin(), list.end(), o) != list.end()) {
                return true;
            }
        }
        return false;
    }

    // Steps until the board is unlocked, the settle pass is off and no fruit falls.
    // False when that takes longer than `limit` seconds.
    bool settle(double limit = 10.0) {
        const double start = run.engine().time().time();
        while (run.engine().time().time() - start < limit) {
            run.step();
            if (atRest()) {
                return true;
            }
        }
        return false;
    }

    bool atRest() {
        if (game::play().boardLocked() || settlePass().enabled()) {
            return false;
        }
        bool falling = false;
        forEachFruit([&](Fruit& f) { falling = falling || f.Move->enabled(); });
        return !falling;
    }

    template <typename F>
    void forEachFruit(F&& f) {
        run.world().forEachObject([&](const rt::SceneObject& o) {
            if (!o.isDeleted()) {
                if (Fruit* fruit = o.get<Fruit>()) {
                    f(*fruit);
                }
            }
        });
    }

    // Empty when each fruit object is in exactly one cell, at the cell its cellPosition names,
    // or staged (in one staging list, or the power fruit being made); otherwise what is wrong.
    // `leaving` may excuse a fruit in no cell and not staged: mid-resolution, the chain's fruits
    // and those a power clear has collected are off the grid until their turn to be destroyed.
    std::string boardFault(bool allowEmptyCells,
                           const std::function<bool(const Fruit&)>& leaving = {}) {
        std::ostringstream out;
        std::set<const rt::SceneObject*> seen;
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 7; ++y) {
                const rt::SceneObject* o = spawner().cells[x][y];
                if (o == nullptr) {
                    if (!allowEmptyCells) {
                        out << "cell (" << x << "," << y << ") empty; ";
                    }
                    continue;
                }
                if (!seen.insert(o).second) {
                    out << "a fruit in two cells, one (" << x << "," << y << "); ";
                }
                const Fruit& f = *o->get<Fruit>();
                if (int(f.cellPosition.x) != x || int(f.cellPosition.y) != y) {
                    out << "cell (" << x << "," << y << ") holds a fruit of (" << f.cellPosition.x
                        << "," << f.cellPosition.y << "); ";
                }
            }
        }
        for (const auto& list : spawner().returning) {
            for (const rt::SceneObject* o : list) {
                if (!seen.insert(o).second) {
                    out << "a staged fruit also elsewhere; ";
                }
            }
        }
        int objects = 0;
        forEachFruit([&](Fruit& f) {
            ++objects;
            if (!seen.count(&f.object()) && !f.becomesPowerFruit && !(leaving && leaving(f))) {
                out << "a fruit in no cell and not staged; ";
            }
        });
        if (objects != 49) {
            out << objects << " fruit objects; ";
        }
        return out.str();
    }

    TestRunner run;
};

} // namespace testing_support
