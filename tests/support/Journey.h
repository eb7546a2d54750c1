// Plays the game as a player would, through what is on the screen: taps the object or widget of a
// given name at its drawn place, waits for scenes, and drags the longest chain the board offers.
//
//   Journey j(run);
//   j.tap("play");                    // a collider button or a widget, by object name
//   j.waitForScene("MapsScene", 2.0);
//   j.playChain();                    // the longest chain on the board, cell by cell
#pragma once

#include "board/Fruit.h"
#include "board/FruitMove.h"
#include "board/FruitSpawner.h"
#include "chain/ChainController.h"
#include "headless/HeadlessRunner.h"
#include "runtime/Engine.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class Journey {
public:
    explicit Journey(rt::HeadlessRunner& run) : run_(run) {}

    // Where the object of that name is drawn, in screen points (bottom-left, y up).
    std::optional<rt::Vec2> screenPointOf(std::string_view name) {
        rt::SceneObject* o = run_.world().find(name);
        if (o == nullptr) {
            return std::nullopt;
        }
        return screenPointOf(*o);
    }

    rt::Vec2 screenPointOf(rt::SceneObject& o) {
        if (const auto* rect = o.get<rt::WidgetRect>()) {
            const rt::Rect r = rect->canvasRect();
            const float k = rect->canvas() != nullptr ? rect->canvas()->scale() : 1.0f;
            return {(r.x + r.w * 0.5f) * k, (r.y + r.h * 0.5f) * k};
        }
        const rt::Vec3 p = o.transform().position();
        return run_.toScreen({p.x, p.y});
    }

    // A press and its release on the active object of that name; false when there is none.
    bool tap(std::string_view name) {
        const std::optional<rt::Vec2> at = screenPointOf(name);
        if (!at) {
            return false;
        }
        tapAt(*at);
        return true;
    }

    void tapAt(rt::Vec2 screen) {
        run_.press(screen);
        run_.step();
        run_.release(screen);
        run_.step();
    }

    // A press and its release in one frame, as a quick finger or `xdotool click` brings them;
    // the game sees the release a frame later.
    bool quickTap(std::string_view name) {
        const std::optional<rt::Vec2> at = screenPointOf(name);
        if (!at) {
            return false;
        }
        quickTapAt(*at);
        return true;
    }

    void quickTapAt(rt::Vec2 screen) {
        run_.press(screen);
        run_.release(screen);
        run_.step(2);
    }

    // Steps until `done` holds; false after `seconds` of game time without it.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        const double end = run_.engine().time().time() + seconds;
        while (!done()) {
            if (run_.engine().time().time() > end) {
                return false;
            }
            run_.step();
        }
        return true;
    }

    bool waitForScene(std::string_view scene, double seconds) {
        return stepUntil([&] { return run_.world().sceneName() == scene; }, seconds);
    }

    // Waits up to `seconds` for the full-screen ad, then taps its close control. Answers whether
    // an ad was up and is gone.
    bool closeAd(double seconds = 2.0) {
        rt::ads::AdNetwork& ads = run_.engine().ads();
        if (!stepUntil([&] { return ads.interstitialShown(); }, seconds)) {
            return false;
        }
        const int w = run_.engine().screen().width();
        const int h = run_.engine().screen().height();
        const rt::Rect close = rt::ads::AdOverlay::closeRect(w, h);
        tapAt({close.x + close.w * 0.5f, static_cast<float>(h) - (close.y + close.h * 0.5f)});
        return !ads.interstitialShown();
    }

    // Waits for the board to unlock and every fruit to land, then drags the longest chain.
    // Answers its length (0 when there is no board).
    int playChain() {
        if (!stepUntil([] { return boardAtRest(); }, 10.0)) {
            return 0;
        }
        const std::vector<std::pair<int, int>> chain = longestChain();
        if (chain.empty()) {
            return 0;
        }
        auto& grid = game::context().parts.board->cells;
        run_.press(screenPointOf(*grid[chain[0].first][chain[0].second]));
        run_.step();
        for (std::size_t i = 1; i < chain.size(); ++i) {
            run_.move(screenPointOf(*grid[chain[i].first][chain[i].second]));
            run_.step(2);
        }
        run_.release();
        run_.step();
        return static_cast<int>(chain.size());
    }

    static bool boardAtRest() {
        if (game::context().parts.board == nullptr || game::context().parts.chain == nullptr ||
            game::play().boardLocked()) {
            return false;
        }
        for (const auto& column : game::context().parts.board->cells) {
            for (const rt::SceneObject* o : column) {
                if (o == nullptr || o->get<Fruit>()->Move->enabled()) {
                    return false;
                }
            }
        }
        return true;
    }

    // The longest chain by the game's rules (one kind, wild fruits join any, neighbours in eight
    // directions), without power fruits so that a pair or a wild fruit never spoils it.
    static std::vector<std::pair<int, int>> longestChain() {
        std::vector<std::pair<int, int>> best;
        std::vector<std::pair<int, int>> path;
        bool used[7][7] = {};
        // A budget of steps, not of time: a busy machine must not change the chain a test plays.
        long stepsLeft = 200000;
        auto& grid = game::context().parts.board->cells;
        std::function<void(int)> walk = [&](int kind) {
            if (path.size() > best.size()) {
                best = path;
            }
            if (--stepsLeft < 0) {
                return;
            }
            const auto [x, y] = path.back();
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx > 6 || ny > 6 ||
                        used[nx][ny] || grid[nx][ny] == nullptr) {
                        continue;
                    }
                    const Fruit& f = *grid[nx][ny]->get<Fruit>();
                    if (f.power != 0 || f.kind != kind) {
                        continue;
                    }
                    used[nx][ny] = true;
                    path.emplace_back(nx, ny);
                    walk(kind);
                    path.pop_back();
                    used[nx][ny] = false;
                }
            }
        };
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 7; ++y) {
                const Fruit& f = *grid[x][y]->get<Fruit>();
                if (f.power != 0) {
                    continue;
                }
                used[x][y] = true;
                path = {{x, y}};
                walk(f.kind);
                used[x][y] = false;
            }
        }
        return best;
    }

private:
    rt::HeadlessRunner& run_;
};

} // namespace testing_support
