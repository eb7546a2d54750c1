// What a frame shows and plays: animation clips and events, widgets, overlay, draw order, audio.
#include "TestWorld.h"
#include "runtime/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// Registers `build` as a scene, opens it and runs one frame, all in the constructor. Pointers that
// `build` fills in through its captures are therefore set once a Scene exists, and they have to be
// declared before it.
struct Scene {
    TestRunner run;
    explicit Scene(std::function<void(rt::World&)> build) {
        run.world().registerScene("S", std::move(build));
        run.open("S");
        run.step();
    }
};

class Listener : public rt::Component {
public:
    int calls = 0;
    void Done() { ++calls; }
};

} // namespace

TEST(Animation, ClipsMoveTheirTargetsFireEventsAndHoldTheirEnd) {
    rt::SceneObject* panel = nullptr;
    Listener* listener = nullptr;
    rt::Animation* anim = nullptr;
    Scene s([&](rt::World& w) {
        panel = &w.create("panel");
        auto& star = w.create("star", panel);
        star.setActive(false);
        listener = &panel->add<Listener>();
        anim = &panel->add<rt::Animation>();
        anim->playOnEnable = false;
        // Scale grows from 0 to 1 over 0.5 s, so it is 0.5 after 0.25 s. The empty path aims at
        // the object that has the component and "star" at its child, which starts inactive and
        // switches on at 0.25 s, while the event waits for the very end.
        rt::AnimClip enter{.name = "enter", .length = 0.5f};
        enter.track("", rt::AnimProperty::ScaleX, {{0.0f, 0.0f}, {0.5f, 1.0f}})
            .track("star", rt::AnimProperty::Active, {{0.0f, 0.0f}, {0.25f, 1.0f}})
            .event(0.5f, rt::Callback::bind<&Listener::Done>(*listener));
        anim->addClip(std::move(enter));
        anim->addClip({.name = "idle", .length = 1.0f, .loop = true});
    });
    anim->play("enter");
    // play() applies the values of time 0 at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
    s.run.stepSeconds(0.25);
    // The scale gains 2 per second, so 0.02 allows for a clip time that is 0.01 s off.
    EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 0.02f);
    EXPECT_TRUE(panel->findChild("star")->activeSelf());
    EXPECT_EQ(listener->calls, 0);
    // This makes 0.75 s for a clip of 0.5 s: the scale stays at its last value, and the event has
    // fired once and not again in the frames after the end.
    s.run.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_FALSE(anim->isPlaying());

    rt::LogCapture log;
    anim->play("missing");
    EXPECT_TRUE(log.contains("missing"));
    anim->play("idle");
    s.run.stepSeconds(2.5);
    EXPECT_TRUE(anim->isPlaying("idle"));
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST(Animation, EnablingTheComponentPlaysTheDefaultClip) {
    rt::Animation* anim = nullptr;
    Scene s([&](rt::World& w) {
        auto& star = w.create("star");
        anim = &star.add<rt::Animation>();
        anim->addClip({.name = "pop", .length = 0.3f});
        // Switched off during the build, before the first frame, so the later setEnabled(true) is
        // what starts "pop", the only clip.
        anim->setEnabled(false);
    });
    EXPECT_FALSE(anim->isPlaying());
    anim->setEnabled(true);
    EXPECT_TRUE(anim->isPlaying("pop"));
}

TEST(Widgets, ButtonsClickOnPressAndReleaseInsideWhileInteractable) {
    int clicks = 0;
    rt::Button* button = nullptr;
    Scene s([&](rt::World& w) {
        auto& canvas = w.create("Canvas");
        canvas.add<rt::Canvas>();
        auto& b = w.create("pause", &canvas);
        auto& rect = b.add<rt::WidgetRect>();
        // Anchor and pivot at the top right put the 100 x 100 button at x 620 to 720 and y 1180 to
        // 1280 from the bottom. `inside` is thus 40 from two edges, and `outside` misses by its x
        // alone.
        rect.anchor = {1.0f, 1.0f};
        rect.pivot = {1.0f, 1.0f};
        rect.size = {100.0f, 100.0f};
        button = &b.add<rt::Button>();
        button->onClick = rt::Callback::fn([&] { ++clicks; });
    });
    // The top-right corner of a 720 x 1280 screen; screen points are from the bottom-left.
    const rt::Vec2 inside{680.0f, 1240.0f};
    const rt::Vec2 outside{500.0f, 1240.0f};
    // The press gets a frame of its own before the pointer moves and lets go, so the button meets
    // down and up separately and the release happens at `up`.
    auto tap = [&](rt::Vec2 down, rt::Vec2 up) {
        s.run.press(down);
        s.run.step();
        s.run.move(up);
        s.run.release();
        s.run.step();
    };
    tap(inside, inside);
    EXPECT_EQ(clicks, 1);
    tap(inside, outside);
    tap(outside, inside);
    EXPECT_EQ(clicks, 1);
    button->setInteractable(false);
    tap(inside, inside);
    EXPECT_EQ(clicks, 1);
}

TEST(Widgets, TheCanvasFitsTheDesignLayoutIntoAnyScreen) {
    struct Case {
        int width, height;
        rt::Rect expected; // a 720-wide bar anchored at the top centre, in pixels
    };
    // The scale is the smaller of width / 720 and height / 1280. At 1080 x 2340 that is 1.5, from
    // the width, and the bar is 1080 x 150. At 1536 x 2048 it is 1.6, from the height, and the
    // bar's 1152 pixels leave (1536 - 1152) / 2 = 192 on each side. A y of 0 is the top edge.
    const Case cases[] = {
        {720, 1280, {0.0f, 0.0f, 720.0f, 100.0f}},
        {1080, 2340, {0.0f, 0.0f, 1080.0f, 150.0f}},
        {1536, 2048, {192.0f, 0.0f, 1152.0f, 160.0f}},
    };
    for (const Case& c : cases) {
        TestRunner run({.engine = {.screenWidth = c.width, .screenHeight = c.height}});
        rt::WidgetRect* bar = nullptr;
        run.world().registerScene("S", [&](rt::World& w) {
            auto& canvas = w.create("Canvas");
            canvas.add<rt::Canvas>();
            auto& o = w.create("TopBar", &canvas);
            bar = &o.add<rt::WidgetRect>();
            bar->anchor = {0.5f, 1.0f};
            bar->pivot = {0.5f, 1.0f};
            bar->size = {720.0f, 100.0f};
        });
        run.open("S");
        const rt::Rect r = bar->pixelRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.w, c.expected.w, 0.01f);
        EXPECT_NEAR(r.h, c.expected.h, 0.01f);
    }
}

TEST(DrawList, WorldThenWidgetsThenOverlayEachInItsOwnOrder) {
    struct Fader : rt::Component {
        const rt::Sprite* picture = nullptr;
        // Draws in the opposite order to the one expected in the list: the picture at depth -1000
        // is issued first but must come out last, since lower depths are in front.
        void onOverlay() override {
            auto& o = rt::engine().overlay();
            o.setColor({0.0f, 0.0f, 0.0f, 0.5f});
            o.setDepth(-1000);
            o.drawTexture({0.0f, 0.0f, 720.0f, 1280.0f}, picture);
            o.setDepth(10);
            o.drawTexture({0.0f, 0.0f, 10.0f, 10.0f}, picture);
        }
    };
    Scene s([&](rt::World& w) {
        auto& sprites = rt::engine().sprites();
        rt::engine().sortingLayers().define({"Background", "Default", "Effects"});
        auto add = [&](const char* name, const char* layer, int order, float z) {
            auto& o = w.create(name);
            o.transform().setLocalPosition({0.0f, 0.0f, z});
            auto& r = o.add<rt::SpriteRenderer>(sprites.get(name));
            r.setSortingLayerName(layer);
            r.setSortingOrder(order);
        };
        // Added in another order than the drawn one. The layer decides first, then the sorting
        // order, then z with larger values further back. So hud-under precedes line for its order
        // of -1, although its z of -9 is nearest, and then come line at 0.05, fruit at 0 and
        // fruit-front at -0.05.
        add("blast", "Effects", 0, 0.0f);
        add("fruit-front", "Default", 0, -0.05f);
        add("fruit", "Default", 0, 0.0f);
        add("line", "Default", 0, 0.05f);
        add("backdrop", "Background", 0, 0.0f);
        add("hud-under", "Default", -1, -9.0f);
        auto& canvas = w.create("Canvas");
        canvas.add<rt::Canvas>();
        auto& bar = w.create("bar", &canvas);
        bar.add<rt::WidgetRect>();
        bar.add<rt::Image>().setSprite(sprites.get("bar"));
        auto& label = w.create("label", &bar);
        label.add<rt::WidgetRect>();
        label.add<rt::Text>().setText("1500");
        w.create("Screen").add<Fader>().picture = sprites.get("fade");
    });
    s.run.step();
    std::vector<std::string> names;
    for (const rt::DrawItem& item : s.run.drawList().items()) {
        names.push_back(item.kind == rt::DrawKind::Text
                            ? "text:" + std::string(s.run.drawList().view(item.text))
                            : item.sprite->name);
    }
    EXPECT_THAT(names, ElementsAre("backdrop", "hud-under", "line", "fruit", "fruit-front", "blast",
                                   "bar", "text:1500", "fade", "fade"));
    const auto& items = s.run.drawList().items();
    EXPECT_EQ(items[8].rect.w, 10.0f); // depth 10 below depth -1000
    EXPECT_EQ(items[9].color.a, 0.5f);
}

// A clip holds the sprites of its object and of everything under it, the nearest holder up the
// hierarchy winning; its area follows the holder's place and scale, and a switched-off holder
// clips nothing.
TEST(DrawList, SpritesUnderAClipHolderCarryItsWorldArea) {
    rt::SpriteClip* inner = nullptr;
    Scene s([&](rt::World& w) {
        auto& sprites = rt::engine().sprites();
        auto& board = w.create("board");
        board.transform().setLocalPosition({1.0f, 2.0f, 0.0f});
        board.transform().setLocalScale({2.0f, 0.5f, 1.0f});
        // The area is in board's local units: x is 1 + -1 * 2 = -1, y is 2 + -2 * 0.5 = 1, and the
        // size is 2 * 2 = 4 by 4 * 0.5 = 2. The inner holder, at board's own origin, becomes {1,
        // 2, 2, 0.5} in the same way.
        board.add<rt::SpriteClip>(rt::Rect{-1.0f, -2.0f, 2.0f, 4.0f});
        auto& fruit = w.create("fruit", &board);
        w.create("render", &fruit).add<rt::SpriteRenderer>(sprites.get("fruit"));
        auto& lines = w.create("lines", &board);
        inner = &lines.add<rt::SpriteClip>(rt::Rect{0.0f, 0.0f, 1.0f, 1.0f});
        w.create("line", &lines).add<rt::SpriteRenderer>(sprites.get("line"));
        w.create("blast").add<rt::SpriteRenderer>(sprites.get("blast"));
    });
    // Clip 0 stands for no clip and gives an empty optional. A sprite that isn't drawn is reported
    // as a failure, because the same empty result would otherwise pass for an unclipped one.
    const auto clipOf = [&](const char* name) -> std::optional<rt::Rect> {
        const rt::DrawList& list = s.run.drawList();
        for (const rt::DrawItem& item : list.items()) {
            if (item.sprite->name == name) {
                return item.clip == 0 ? std::optional<rt::Rect>{} : list.clip(item.clip);
            }
        }
        ADD_FAILURE() << name << " is not drawn";
        return {};
    };
    s.run.step();
    EXPECT_EQ(clipOf("fruit"), (rt::Rect{-1.0f, 1.0f, 4.0f, 2.0f}));
    EXPECT_EQ(clipOf("line"), (rt::Rect{1.0f, 2.0f, 2.0f, 0.5f}));
    EXPECT_EQ(clipOf("blast"), std::nullopt);

    // The line then falls back to board's holder, the next one up, once a frame has rebuilt the
    // list.
    inner->setEnabled(false);
    s.run.step();
    EXPECT_EQ(clipOf("line"), (rt::Rect{-1.0f, 1.0f, 4.0f, 2.0f}));
}

TEST(Widgets, ImageFillStaysWithinZeroAndOne) {
    TestRunner run;
    run.world().registerScene("S", [](rt::World&) {});
    run.open("S");
    auto& o = run.world().create("Timebar");
    auto& image = o.add<rt::Image>();
    // Values outside the range are clamped, not rejected: -0.01 reads back as 0 and 1.5 as 1.
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-0.01f, 0.0f}, {1.5f, 1.0f}}) {
        image.setFillAmount(in);
        EXPECT_FLOAT_EQ(image.fillAmount(), out);
    }
    auto& text = o.add<rt::Text>();
    text.setText("12");
    const auto revision = text.revision();
    text.setText("12");
    EXPECT_EQ(text.revision(), revision); // unchanged text is not re-rendered
    text.setText("13");
    EXPECT_NE(text.revision(), revision);
}

TEST(Audio, OneShotsOverlapAndMusicMutesWithoutRestarting) {
    rt::AudioSource* sfx = nullptr;
    rt::AudioSource* music = nullptr;
    Scene s([&](rt::World& w) {
        auto& clips = rt::engine().audioClips();
        clips.add({.name = "click", .seconds = 0.1f});
        clips.add({.name = "theme", .seconds = 30.0f});
        sfx = &w.create("Sound").add<rt::AudioSource>();
        music = &w.create("Music").add<rt::AudioSource>();
        music->clip = clips.get("theme");
        music->loop = true;
        music->playOnCreate = true;
    });
    using K = rt::AudioCommand::Kind;
    ASSERT_EQ(s.run.audio().size(), 1u); // the music started when the scene was built
    EXPECT_EQ(s.run.audio()[0].kind, K::Play);
    s.run.clearAudio();
    const rt::AudioClip* click = rt::engine().audioClips().get("click");
    // The same clip twice must give two commands, the second neither replacing nor stopping the
    // first.
    sfx->playOneShot(click);
    sfx->playOneShot(click);
    music->setMute(true);
    music->setMute(false);
    s.run.step();
    std::vector<K> kinds;
    for (const auto& c : s.run.audio()) {
        kinds.push_back(c.kind);
    }
    // Muting does not start the music again.
    EXPECT_THAT(kinds, ElementsAre(K::PlayOneShot, K::PlayOneShot, K::SetMute, K::SetMute));
    EXPECT_TRUE(music->isPlaying());
    // Don't use `music` after this, as its object goes away. Destroying a source that is still
    // playing must end its sound, so the newest command is a Stop.
    s.run.world().destroy(&music->object());
    s.run.step();
    EXPECT_EQ(s.run.audio().back().kind, K::Stop);
}
