/*
 * Registers the showcase scene and builds it in one pass: the builder makes the sprites, two audio
 * sources, a canvas of widgets and an overlay picture, and links them by raw pointers. From then
 * on the small components run by themselves. Bobbing works from the game clock in a per-frame
 * hook, DrainingBar runs as a sequence that suspends between frames, and Fade combines the two.
 * The links are assigned after a component has been added, so a creation hook must not read them.
 */
#include "scenes/ShowcaseScene.h"

#include "runtime/Animation.h"
#include "runtime/Audio.h"
#include "runtime/Camera.h"
#include "runtime/GameServices.h"
#include "runtime/Overlay.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "scenes/Builders.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenes {

namespace {

// Turns and bobs a fruit; deterministic in game time, so frames can be compared with a reference.
class Bobbing : public rt::Component {
public:
    // Seconds added to the clock, so that two fruits with different phases do not move in step.
    float phase = 0.0f;
    float baseY = 0.0f;

protected:
    // The height the object was placed at becomes the middle of the swing, so place it before
    // adding this component.
    void onCreate() override { baseY = transform().localPosition().y; }
    void onFrame() override {
        const float t = static_cast<float>(rt::services::time().time()) + phase;
        rt::Vec3 p = transform().localPosition();
        // Worked out from baseY and the clock rather than from the current height, so no error
        // builds up over the frames. The bob repeats about every 3.1 s and the tilt about every
        // 4.8 s, so the two drift against each other.
        p.y = baseY + 0.15f * std::sin(2.0f * t);
        transform().setLocalPosition(p);
        transform().setLocalEulerAngles({0.0f, 0.0f, 12.0f * std::sin(1.3f * t)});
    }
};

// The bar drains over five seconds, then fills again.
class DrainingBar : public rt::Component {
public:
    // Must be set before the first frame, because drain() uses it without a check.
    rt::Image* fill = nullptr;

protected:
    void onFirstFrame() override { startSequence(drain()); }

private:
    rt::Sequence drain() {
        for (;;) {
            const double start = rt::services::time().time();
            // The amount comes from the time elapsed, not from a count of frames: 2 s after the
            // start it is 1 - 2/5 = 0.6 at any frame rate.
            for (double left = 1.0; left > 0.0;
                 left = 1.0 - (rt::services::time().time() - start) / 5.0) {
                fill->setFillAmount(static_cast<float>(left));
                co_await rt::nextFrame();
            }
            // The loop ends as soon as the amount reaches zero or less, before drawing it, so the
            // empty bar has to be set here. It stays empty for half a second and then jumps back
            // to full.
            fill->setFillAmount(0.0f);
            co_await rt::wait(0.5);
        }
    }
};

// A full-screen picture on the overlay: starts covering, uncovers, and dims again now and then.
class Fade : public rt::Component {
public:
    const rt::Sprite* picture = nullptr;
    float alpha = 1.0f;
    // Change of alpha per second: the sequence sets only this sign, and the overlay hook does the
    // moving.
    float direction = -1.0f;

protected:
    void onFirstFrame() override { startSequence(cycle()); }
    void onOverlay() override {
        // From 1 the picture is gone after one second, and the clamp then holds it at 0 for the
        // rest of the six-second wait. The step is taken on each call, so the speed depends on
        // this hook running once a frame.
        alpha = std::clamp(alpha + direction * rt::services::time().deltaTime(), 0.0f, 1.0f);
        auto& overlay = rt::services::overlay();
        overlay.setColor({1.0f, 1.0f, 1.0f, alpha});
        overlay.setDepth(-1000);
        overlay.drawTexture({0.0f, 0.0f, static_cast<float>(rt::services::screen().width()),
                             static_cast<float>(rt::services::screen().height())},
                            picture);
    }

private:
    rt::Sequence cycle() {
        for (;;) {
            direction = -1.0f;
            co_await rt::wait(6.0);
            // Only 0.4 s at one unit per second, so the picture dims to about 0.4 and never covers
            // fully again before it clears.
            direction = 1.0f;
            co_await rt::wait(0.4);
        }
    }
};

// Counts taps on the button and plays the click and chime.
class TapCounter : public rt::Component {
public:
    // The builder sets both pointers, and Tap() relies on them.
    rt::Text* label = nullptr;
    rt::AudioSource* sound = nullptr;
    int taps = 0;

    void Tap() {
        ++taps;
        label->setText("Taps: " + std::to_string(taps));
        sound->playOneShot(rt::services::audioClips().get("click"));
        sound->playOneShot(rt::services::audioClips().get("chime"), 0.8f);
    }
};

void build(rt::World& w) {
    auto& sprites = rt::services::sprites();

    // The backdrop fills the camera's view whatever the screen's shape.
    auto& backdrop = picture(w, "Backdrop", "backdrop", {0.0f, 0.0f, 1.0f}, -10);
    const rt::Vec2 view = rt::services::camera().viewSize();
    const rt::Vec2 b = backdrop.get<rt::SpriteRenderer>()->bounds();
    // The larger ratio leaves neither side short. For a view of 10 by 20 and a picture of 8 by 10
    // the ratios are 1.25 and 2; scaling by 2 gives 16 by 20, while 1.25 would leave strips above
    // and below. One factor for both axes keeps the picture's proportions.
    const float cover = std::max(view.x / b.x, view.y / b.y);
    backdrop.transform().setLocalScale({cover, cover, 1.0f});

    auto& apple = picture(w, "Apple", "apple", {-1.2f, 0.8f, 0.0f}, 0);
    apple.transform().setLocalScale({1.6f, 1.6f, 1.0f});
    apple.add<Bobbing>();
    auto& grape = picture(w, "Grape", "grape", {1.2f, 0.8f, 0.0f}, 0);
    grape.transform().setLocalScale({1.6f, 1.6f, 1.0f});
    grape.add<Bobbing>().phase = 1.5f;

    auto& star = picture(w, "Star", "star", {0.0f, 2.2f, -0.1f}, 1);
    auto& pulse = star.add<rt::Animation>();
    rt::AnimClip clip{.name = "pulse", .length = 1.2f, .loop = true};
    // The scale tracks end on the value they began with, so the loop has no jump in size. The
    // rotation does jump, from 72 degrees back to 0, which is a fifth of a turn and goes unseen
    // only on a picture that looks the same after such a turn.
    clip.track("", rt::AnimProperty::ScaleX, {{0.0f, 1.0f}, {0.6f, 1.35f}, {1.2f, 1.0f}})
        .track("", rt::AnimProperty::ScaleY, {{0.0f, 1.0f}, {0.6f, 1.35f}, {1.2f, 1.0f}})
        .track("", rt::AnimProperty::RotationZ, {{0.0f, 0.0f}, {1.2f, 72.0f}});
    pulse.addClip(std::move(clip));

    auto& sound = w.create("Sound").add<rt::AudioSource>();
    auto& music = w.create("Music").add<rt::AudioSource>();
    music.clip = rt::services::audioClips().get("showcase_music");
    music.loop = true;
    music.playOnCreate = true;
    music.setVolume(0.8f);

    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();

    auto& title = w.create("Title", &canvas);
    widgetRect(title, {0.5f, 1.0f}, {0.0f, -150.0f}, {700.0f, 160.0f});
    auto& titleText = title.add<rt::Text>();
    titleText.setText("Orchard Chain");
    titleText.font = "Leckerli One";
    titleText.fontSize = 92.0f;
    titleText.setColor({0.45f, 0.2f, 0.1f, 1.0f});

    auto& barFrame = w.create("TimeBar", &canvas);
    widgetRect(barFrame, {0.5f, 0.5f}, {0.0f, -180.0f}, {600.0f, 40.0f});
    barFrame.add<rt::Image>().setSprite(sprites.get("bar_frame"));
    auto& barFill = w.create("Fill", &barFrame);
    // 12 pixels less than the frame each way, which leaves a border of 6 on every side.
    widgetRect(barFill, {0.5f, 0.5f}, {0.0f, 0.0f}, {588.0f, 28.0f});
    auto& fill = barFill.add<rt::Image>();
    fill.setSprite(sprites.get("bar_fill"));
    fill.fillMethod = rt::FillMethod::Horizontal;
    barFrame.add<DrainingBar>().fill = &fill;

    auto& button = w.create("TapButton", &canvas);
    widgetRect(button, {0.5f, 0.0f}, {0.0f, 260.0f}, {240.0f, 90.0f});
    button.add<rt::Image>().setSprite(sprites.get("button"));
    // Made before the button, whose callback is bound to it below.
    auto& counter = button.add<TapCounter>();
    auto& label = w.create("Label", &button);
    widgetRect(label, {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 90.0f});
    auto& labelText = label.add<rt::Text>();
    labelText.setText("Tap me");
    labelText.fontSize = 44.0f;
    labelText.setColor({0.35f, 0.2f, 0.12f, 1.0f});
    counter.label = &labelText;
    counter.sound = &sound;
    button.add<rt::Button>().onClick = rt::Callback::bind<&TapCounter::Tap>(counter);

    auto& caption = w.create("Caption", &canvas);
    widgetRect(caption, {0.5f, 0.0f}, {0.0f, 120.0f}, {700.0f, 60.0f});
    auto& captionText = caption.add<rt::Text>();
    captionText.setText("sprites, texts, widgets, overlay and sound");
    captionText.font = "Quicksand-Medium";
    captionText.fontSize = 30.0f;
    captionText.setColor({1.0f, 0.98f, 0.9f, 1.0f});

    w.create("Screen").add<Fade>().picture = sprites.get("fade");
}

} // namespace

void registerShowcaseScene(rt::World& world) {
    world.registerScene(kShowcaseScene, build);
}

} // namespace scenes
