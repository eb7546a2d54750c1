// Every screen fits every shape: the play's board, HUD and panel buttons, the title's buttons
// and the map's tiles and page buttons lie inside the screen, clear of each other, and during a
// play clear of the banner's band at the bottom, measured with the real art's sizes.
#include "TestWorld.h"
#include "board/FruitSpawner.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/AssetFiles.h"
#include "runtime/Engine.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "sdl/SdlApp.h"
#include "session/Context.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

// Screen pixels, from the bottom-left corner.
struct Box {
    float left, bottom, right, top;
};

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// A pixel of slack for the float arithmetic of a layout that touches an edge exactly.
constexpr float kSlack = 0.5f;

struct Shape {
    int w, h;
    // The size the scene is opened at again, as the window gives the next scene a resized
    // window's shape; 0 x 0: opened once.
    int reopenW = 0, reopenH = 0;
};

const Shape kShapes[] = {{720, 1280},
                         {1080, 2340},
                         {1536, 2048},
                         {1080, 1920},
                         {600, 1600},
                         {900, 1200},
                         {720, 1280, 1080, 2340},
                         {720, 1280, 1536, 2048}};

std::string label(const Shape& s) {
    std::string out = std::to_string(s.w) + "x" + std::to_string(s.h);
    if (s.reopenW > 0) {
        out += " reopened at " + std::to_string(s.reopenW) + "x" + std::to_string(s.reopenH);
    }
    return out;
}

class ScreenLayout {
public:
    explicit ScreenLayout(const Shape& shape)
        : run_({.engine = {.screenWidth = shape.w, .screenHeight = shape.h}}), shape_(shape) {
        rt::loadAssetFiles(run_.engine(), ORCHARD_ASSET_DIR);
        auto& prefs = run_.engine().prefs();
        prefs.setInt(LevelRecords::NUMBER_OF_LEVEL, 90);
        LevelRecords::defaultMap();
        scenes::registerHomeScene(run_.world());
        scenes::registerMapsScene(run_.world());
        scenes::registerPlayScene(run_.world());
        scenes::registerLevelStartScene(run_.world(), 3);
    }

    // Opens the scene (through `via` when given) and runs its first frames; then, for a resized
    // shape, opens it again at the new size.
    void open(const char* scene, const char* via = nullptr) {
        openOnce(scene, via);
        if (shape_.reopenW > 0) {
            run_.engine().screen().setSize(shape_.reopenW, shape_.reopenH);
            openOnce(scene, via);
        }
    }

    float width() { return static_cast<float>(run_.engine().screen().width()); }
    float height() { return static_cast<float>(run_.engine().screen().height()); }
    // The banner's band during a play: the full width, 100 canvas units tall.
    float bandTop() { return 100.0f * std::min(width() / 720.0f, height() / 1280.0f); }

    rt::SceneObject& named(std::string_view name) {
        rt::SceneObject* found = nullptr;
        run_.world().forEachObject([&](rt::SceneObject& o) {
            if (found == nullptr && o.name() == name) {
                found = &o;
            }
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    Box box(const rt::SceneObject& o) {
        if (const auto* rect = o.get<rt::WidgetRect>()) {
            const rt::Rect r = rect->canvasRect();
            const float k = rect->canvas()->scale();
            return {r.x * k, r.y * k, (r.x + r.w) * k, (r.y + r.h) * k};
        }
        const rt::Camera& camera = run_.engine().camera();
        const rt::Vec3 c = camera.worldToScreen(o.transform().position());
        const rt::Vec3 s = o.transform().lossyScale();
        const rt::Vec2 size = o.get<rt::SpriteRenderer>()->bounds();
        const float hw = size.x * s.x * camera.pixelsPerUnit() * 0.5f;
        const float hh = size.y * s.y * camera.pixelsPerUnit() * 0.5f;
        return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
    }

    void expectAcross(const Box& b, const std::string& what) {
        EXPECT_GE(b.left, -kSlack) << what << " is cut at the left";
        EXPECT_LE(b.right, width() + kSlack) << what << " is cut at the right";
    }
    void expectInside(const Box& b, const std::string& what) {
        expectAcross(b, what);
        EXPECT_GE(b.bottom, -kSlack) << what << " is cut at the bottom";
        EXPECT_LE(b.top, height() + kSlack) << what << " is cut at the top";
    }

    // The boxes of the named objects, each expected wholly on the screen.
    std::vector<Box> wholeBoxes(std::initializer_list<const char*> names) {
        std::vector<Box> boxes;
        for (const char* name : names) {
            boxes.push_back(box(named(name)));
            expectInside(boxes.back(), name);
        }
        return boxes;
    }

    // `o` and every descendant that has a widget rectangle and, when asked, a button.
    static void collect(rt::SceneObject& o, std::vector<rt::SceneObject*>& out, bool buttonsOnly) {
        if (o.get<rt::WidgetRect>() != nullptr && (!buttonsOnly || o.get<rt::Button>())) {
            out.push_back(&o);
        }
        for (int i = 0; i < o.childCount(); ++i) {
            collect(*o.child(i), out, buttonsOnly);
        }
    }

private:
    void openOnce(const char* scene, const char* via) {
        run_.open(via != nullptr ? via : scene);
        for (int i = 0; i < 5 && run_.world().sceneName() != scene; ++i) {
            run_.step();
        }
        ASSERT_EQ(run_.world().sceneName(), scene);
        run_.step(2);
    }

    TestRunner run_;
    Shape shape_;
};

} // namespace

TEST(ScreenLayout, ThePlayKeepsBoardHudAndPanelButtonsOnScreenAndClearOfTheBand) {
    // The 9:16 screen's room between the board and the band, per pixel of width (the first
    // shape is 9:16): a taller screen keeps it, so that the board stays at the thumb.
    float designRoomBelow = 0.0f;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(label(shape));
        ScreenLayout s(shape);
        s.open(scenes::kPlayScene, scenes::kLevelStartScene);
        ASSERT_NE(game::context().parts.board, nullptr);

        const Box tray = s.box(s.named("BoardBackdrop"));
        s.expectAcross(tray, "the tray");
        EXPECT_GE(tray.bottom, s.bandTop()) << "the tray reaches into the banner's band";
        for (int x = 0; x < FruitSpawner::SIZE; ++x) {
            for (int y = 0; y < FruitSpawner::SIZE; ++y) {
                const Box cell =
                    s.box(*game::context().parts.board->cells[x][y]->findChild("render"));
                const std::string what = "cell " + std::to_string(x) + "," + std::to_string(y);
                s.expectAcross(cell, what);
                EXPECT_GE(cell.bottom, s.bandTop()) << what << " is under the band";
                EXPECT_TRUE(cell.left >= tray.left && cell.right <= tray.right &&
                            cell.bottom >= tray.bottom && cell.top <= tray.top)
                    << what << " is off its tray";
            }
        }

        // The HUD, its warning included (it shows over the play in the last seconds).
        std::vector<rt::SceneObject*> hud;
        ScreenLayout::collect(s.named("HudBar"), hud, false);
        float hudBottom = s.height();
        for (rt::SceneObject* o : hud) {
            const Box b = s.box(*o);
            s.expectInside(b, "HUD " + std::string(o->name()));
            EXPECT_FALSE(overlap(b, tray)) << "HUD " << o->name() << " overlaps the board";
            hudBottom = std::min(hudBottom, b.bottom);
        }

        for (rt::SceneObject* panel :
             {game::context().parts.timer->PauseUI, game::context().parts.timer->LoseUI,
              game::context().parts.timer->WinUI, game::context().parts.timer->TutorialUI}) {
            std::vector<rt::SceneObject*> buttons;
            ScreenLayout::collect(*panel, buttons, true);
            EXPECT_FALSE(buttons.empty()) << panel->name();
            for (rt::SceneObject* o : buttons) {
                const Box b = s.box(*o);
                const std::string what = std::string(panel->name()) + " " + std::string(o->name());
                s.expectInside(b, what);
                EXPECT_GE(b.bottom, s.bandTop()) << what << " is under the band";
            }
        }
        const float roomBelow = tray.bottom - s.bandTop();
        const float roomAbove = hudBottom - tray.top;
        if (designRoomBelow == 0.0f) {
            designRoomBelow = roomBelow / s.width();
        } else if (s.width() * 16.0f < s.height() * 9.0f) {
            EXPECT_NEAR(roomBelow, designRoomBelow * s.width(), 2.0f)
                << "the board on a tall screen keeps its distance from the band";
            EXPECT_GT(roomAbove, roomBelow) << "the room a tall screen adds opens above the board";
        }
        // The win's bear is drawn, not pressed, but it must not stand in the banner either.
        EXPECT_GE(s.box(s.named("HappyBear")).bottom, s.bandTop() - kSlack);
        std::printf("[ layout   ] %s: board %.0f..%.0f of %.0f px across, %.0f px under the HUD, "
                    "%.0f px above the %.0f px band\n",
                    label(shape).c_str(), tray.left, tray.right, s.width(), hudBottom - tray.top,
                    tray.bottom - s.bandTop(), s.bandTop());
    }
}

// The resize case in a real window: a play opened in a wide window keeps its 3:4 screen when
// the window is made tall, and the banner stays at the bottom of that screen, under the board,
// not at the window's bottom edge.
TEST(ScreenLayout, TheBannerStaysUnderTheBoardOfAPlayWhoseWindowWasMadeTall) {
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() /
                                        ("orchard-layout-" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(prefs);
    {
        rt::Engine engine({.prefsFile = prefs});
        rt::sdl::SdlApp app(engine, {.assetDir = ORCHARD_ASSET_DIR,
                                     .software = true,
                                     .windowSize = {1200, 800},
                                     .paceFrames = false});
        ASSERT_TRUE(app.ok());
        engine.prefs().setInt("FT", 1); // the tutorial was seen: the board shows at once
        scenes::registerPlayScene(engine.world());
        scenes::registerMapsScene(engine.world());
        scenes::registerLevelStartScene(engine.world(), 3);
        engine.world().openSceneNow(scenes::kLevelStartScene);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(app.step());
        }
        ASSERT_EQ(engine.world().sceneName(), scenes::kPlayScene);
        EXPECT_EQ(engine.screen().width() * 4, engine.screen().height() * 3);

        SDL_SetWindowSize(app.window(), 600, 1300);
        // Unpaced frames can be far shorter than a sixtieth of a second: wait by the game's
        // clock for the banner's load, not by a count of frames.
        const double resized = engine.time().time();
        while (engine.ads().bannersShown() == 0 && engine.time().time() - resized < 5.0) {
            ASSERT_TRUE(app.step());
        }
        ASSERT_TRUE(app.step());
        ASSERT_EQ(engine.ads().bannersShown(), 1);
        const int w = engine.screen().width();
        const int h = engine.screen().height();
        EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(h), 0.75f, 0.01f)
            << "the play did not keep its shape: " << w << "x" << h;

        // The band as drawn (the first ad item), in screen pixels from the top-left.
        const auto& items = engine.drawList().items();
        const rt::Rect band = rt::ads::AdOverlay::bannerRect(w, h);
        const auto drawn = std::find_if(items.begin(), items.end(), [&](const rt::DrawItem& i) {
            return i.kind == rt::DrawKind::Overlay && i.rect == band;
        });
        ASSERT_NE(drawn, items.end()) << "no banner at the bottom of the play's screen";
        EXPECT_NEAR(band.y + band.h, static_cast<float>(h), 0.5f);

        const rt::SceneObject& tray = *engine.world().find("BoardBackdrop");
        const rt::Camera& camera = engine.camera();
        const float trayBottom =
            camera
                .worldToScreen(tray.transform().position() -
                               rt::Vec3{0.0f,
                                        tray.get<rt::SpriteRenderer>()->bounds().y * 0.5f *
                                            tray.transform().lossyScale().y,
                                        0.0f})
                .y;
        EXPECT_LE(static_cast<float>(h) - band.y, trayBottom + kSlack)
            << "the banner covers the board's bottom row";
    }
    std::filesystem::remove(prefs);
}

TEST(ScreenLayout, TheTitleKeepsItsNameAndButtonsWholeAndApart) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(label(shape));
        ScreenLayout s(shape);
        s.open(scenes::kHomeScene);
        const std::vector<Box> boxes = s.wholeBoxes({"Logo", "play", "sound", "music"});
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t k = i + 1; k < boxes.size(); ++k) {
                EXPECT_FALSE(overlap(boxes[i], boxes[k])) << i << " and " << k << " overlap";
            }
        }
    }
}

TEST(ScreenLayout, TheMapKeepsItsTilesAndButtonsOnScreenAndApart) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(label(shape));
        ScreenLayout s(shape);
        s.open(scenes::kMapsScene);
        const std::vector<Box> buttons =
            s.wholeBoxes({"PagePrevious", "PageNext", "back", "PlayNext", "ChapterName"});
        rt::SceneObject& page = *s.named("Pages").child(0);
        int tiles = 0;
        for (int i = 0; i < page.childCount(); ++i) {
            const rt::SceneObject& tile = *page.child(i);
            if (tile.name() != "Item") {
                continue; // the trail's stones
            }
            const Box b = s.box(tile);
            const std::string what = "tile " + std::to_string(i);
            s.expectInside(b, what);
            for (const Box& button : buttons) {
                EXPECT_FALSE(overlap(b, button)) << what << " is under a button";
            }
            ++tiles;
        }
        EXPECT_EQ(tiles, 20);
        // The next page waits wholly outside the screen until the strip slides.
        EXPECT_GE(s.box(*s.named("Pages").child(1)).left, s.width()) << "the next page shows";
    }
}
