// The board's fruits stay inside their tray: after a clear, the fruits waiting above their column
// and falling back in are drawn only inside the tray's well, while the board's blasts and score
// pop-ups may still fly over the HUD (build/board-clip.png is the frame).
#include "ChainPlay.h"
#include "runtime/AssetFiles.h"
#include "sdl/FrameCapture.h"
#include "session/Context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const auto loadPictures = [](rt::Engine& e) { rt::loadAssetFiles(e, ORCHARD_ASSET_DIR); };

bool isFruitPicture(const rt::Sprite* s) {
    const FruitSpawner& spawner = *game::context().parts.board;
    return std::find(spawner.pictures.begin(), spawner.pictures.end(), s) !=
               spawner.pictures.end() ||
           std::find(spawner.highlightPictures.begin(), spawner.highlightPictures.end(), s) !=
               spawner.highlightPictures.end();
}

// The first `rows` pixel rows of the surface.
std::vector<std::uint8_t> topRows(const SDL_Surface& surface, int rows) {
    std::vector<std::uint8_t> out;
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(surface.w) * 4);
    }
    return out;
}

struct Clips {
    int clipped = 0;
    int unclipped = 0;
    bool operator==(const Clips&) const = default;
    friend void PrintTo(const Clips& c, std::ostream* os) {
        *os << c.clipped << " clipped, " << c.unclipped << " not";
    }
};

// The sprites whose picture's name begins with `prefix`, with and without a clip.
Clips clipsOf(const rt::DrawList& list, std::string_view prefix) {
    Clips n;
    for (const rt::DrawItem& item : list.items()) {
        if (item.kind == rt::DrawKind::Sprite && item.sprite->name.starts_with(prefix)) {
            ++(item.clip != 0 ? n.clipped : n.unclipped);
        }
    }
    return n;
}

} // namespace

TEST(BoardClip, FruitsFallingBackInAfterAColumnClearStayInsideTheTray) {
    ChainPlay play(1, 0x5eedULL, loadPictures);
    play.setBoard({"1 2 3 0 1 2 3", //
                   "2 3 1 0 2 3 1", //
                   "3 1 2 0 3 1 2", //
                   "1 2 3 0 1 2 3", //
                   "2 3 1 0 2 3 1", //
                   "3 1 2 0 3 1 2", //
                   "1 2 3 0 1 2 3"});
    // A chain of seven leaves its power fruit; the other six come back from above the column.
    play.drag({{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}}, false);
    // The chain's line (each of its six steps an outline and a band) is the tray's; the blasts
    // and score pop-ups may fly over the HUD.
    EXPECT_EQ(clipsOf(play.run.drawList(), "chain_line"), (Clips{.clipped = 12}));
    play.release();
    play.run.step(10);
    EXPECT_EQ(clipsOf(play.run.drawList(), "fx_").clipped, 0);
    EXPECT_GT(clipsOf(play.run.drawList(), "fx_").unclipped, 0);
    EXPECT_EQ(clipsOf(play.run.drawList(), "digit_").clipped, 0);
    EXPECT_GT(clipsOf(play.run.drawList(), "digit_").unclipped, 0);

    const rt::Camera& camera = play.run.engine().camera();
    const float screenHeight = static_cast<float>(play.run.engine().screen().height());
    const rt::SceneObject& tray = *play.run.world().find("BoardBackdrop");
    const float trayTopWorld =
        tray.transform().position().y +
        tray.get<rt::SpriteRenderer>()->bounds().y * tray.transform().lossyScale().y * 0.5f;
    const int trayTop = static_cast<int>(
        screenHeight - camera.worldToScreen({0.0f, trayTopWorld, 0.0f}).y); // rows from the top
    const float viewTopWorld = camera.screenToWorld({0.0f, screenHeight, 0.0f}).y;
    const rt::DrawList& frame = play.run.drawList();
    // Fruits wholly between the tray and the top of the screen (they wait at the top, under the
    // HUD, until their turn to fall), and fruits across the tray's top edge.
    struct Count {
        int above = 0;
        int across = 0;
    };
    const auto countFruits = [&] {
        Count n;
        for (const rt::DrawItem& item : frame.items()) {
            if (item.kind != rt::DrawKind::Sprite || !isFruitPicture(item.sprite)) {
                continue;
            }
            const float half = item.sprite->size.y * 0.5f * std::abs(item.scale.y);
            const float bottom = item.position.y - half;
            const float top = item.position.y + half;
            n.above += bottom > trayTopWorld && top < viewTopWorld ? 1 : 0;
            n.across += bottom < trayTopWorld && top > trayTopWorld ? 1 : 0;
        }
        return n;
    };
    // The frame in which the first of them slides into the tray, the others towering over the
    // sky, the time bar and the HUD.
    for (int i = 0; i < 180 && (countFruits().above < 3 || countFruits().across == 0); ++i) {
        play.run.step();
    }
    ASSERT_GE(countFruits().above, 3) << "no fruits fall in from above the tray";
    ASSERT_GE(countFruits().across, 1) << "no fruit slides into the tray";

    rt::DrawList withoutFruits;
    for (const rt::DrawItem& item : frame.items()) {
        if (item.kind == rt::DrawKind::Sprite && isFruitPicture(item.sprite)) {
            continue;
        }
        rt::DrawItem copy = item;
        if (item.kind == rt::DrawKind::Text) {
            copy.text = withoutFruits.keep(frame.view(item.text));
            copy.font = withoutFruits.keep(frame.view(item.font));
        }
        withoutFruits.add(copy);
    }
    for (std::uint8_t i = 1; i <= frame.clipCount(); ++i) {
        withoutFruits.addClip(frame.clip(i));
    }
    rt::sdl::FrameCapture capture(play.run.engine(), ORCHARD_ASSET_DIR);
    EXPECT_TRUE(
        capture.save((std::filesystem::path(ORCHARD_BINARY_DIR) / "board-clip.png").string()));
    const std::vector<std::uint8_t> shown = topRows(*capture.surface(), trayTop);
    capture.render(withoutFruits);
    const std::vector<std::uint8_t> bare = topRows(*capture.surface(), trayTop);
    ASSERT_EQ(shown.size(), bare.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        differing += shown[i] != bare[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "fruit pixels above the tray's top edge (row " << trayTop << ")";
}
