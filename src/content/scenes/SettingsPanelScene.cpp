/*
 * Builds the settings panel on a canvas, and the button that opens it. Small helpers make the
 * repeated parts (a pill, a line of words, a volume row), each taking the SettingsPanel methods it
 * calls as template arguments, so a press goes straight from the widget to the script. The script
 * in turn gets pointers to the images and texts that show its state. The panel has to be built
 * first, since the opening button is bound to the script that building it returns.
 */
#include "scenes/SettingsPanelScene.h"

#include "runtime/Animation.h"
#include "runtime/World.h"
#include "scenes/AssetNames.h"
#include "scenes/Builders.h"
#include "scenes/Clips.h"
#include "scenes/PlayWidgets.h"
#include "settings/Settings.h"
#include "settings/SettingsPanel.h"

namespace scenes {

namespace {

// The card is a map page (its wooden frame round a cream board), so the panel adds no picture
// of its size to the atlas; drawn at the page's own shape.
constexpr rt::Vec2 kCard{620.0f, 895.0f};
constexpr rt::Color kBrown{0.416f, 0.271f, 0.161f, 1.0f};
constexpr rt::Vec2 kPillSize{150.0f, 66.0f};
constexpr float kLeft = 90.0f;
// Pills 150 wide set 165 apart leave gaps of 15: on the 620-wide card their centres are 145, 310
// and 475.
constexpr float kClockSpacing = 165.0f;
constexpr rt::Vec2 kTrackSize{300.0f, 32.0f};

// The parts of a finished pill, so that a caller can pass on the ones the script needs; the world
// holds the objects themselves.
struct Pill {
    rt::Button* button;
    rt::Image* image;
    rt::Text* word;
};

// A tinted pill with a word on it, a button bound to `Method`.
template <auto Method>
Pill pill(rt::World& w, const char* name, rt::SceneObject& card, rt::Vec2 centre, const char* word,
          SettingsPanel& panel, rt::Vec2 size = kPillSize) {
    auto& o = widget(w, name, card, centre, size);
    Pill p{};
    p.image = &image(o, assets::kSettingsPill);
    // Every pill starts in the unchosen tint, whatever the stored settings are.
    p.image->setColor({SettingsPanel::kUnchosen[0], SettingsPanel::kUnchosen[1],
                       SettingsPanel::kUnchosen[2], 1.0f});
    auto& anim = o.add<rt::Animation>();
    // The tap clip waits for a press instead of running whenever the panel is shown.
    anim.playOnEnable = false;
    anim.addClip(clips::buttonTap());
    p.button = &o.add<rt::Button>();
    p.button->onClick = rt::Callback::bind<Method>(panel);
    // The word sits 3 pixels above the pill's middle, and its size follows the height: 66 gives 66
    // * 0.44 = 29.04.
    p.word = &text(widget(w, "Word", o, {size.x * 0.5f, size.y * 0.5f - 3.0f}, size), word,
                   size.y * 0.44f, rt::TextAlign::Center, kBrown);
    p.word->font = "Quicksand-Bold";
    return p;
}

rt::Text& label(rt::World& w, const char* name, rt::SceneObject& card, float y, const char* words,
                rt::TextAlign align = rt::TextAlign::Left, float x = kLeft, float width = 300.0f) {
    // `x` is the edge the words line up with, but widget() takes a centre: Left from 90 with a
    // width of 300 gives 240, Right from 530 with a width of 160 gives 450. Any alignment but Left
    // is placed as Right is.
    const float centreX = align == rt::TextAlign::Left ? x + width * 0.5f : x - width * 0.5f;
    auto& t =
        text(widget(w, name, card, {centreX, y}, {width, 44.0f}), words, 32.0f, align, kBrown);
    t.font = "Quicksand-Bold";
    return t;
}

// A volume's row: its name and value, then a step down, the groove with its level, a step up.
template <auto Down, auto Tap, auto Up>
SettingsPanel::Slider slider(rt::World& w, const char* name, rt::SceneObject& card, float y,
                             const char* words, SettingsPanel& panel) {
    label(w, name, card, y, words);
    SettingsPanel::Slider s;
    s.Value = &label(w, "Value", card, y, "100%", rt::TextAlign::Right, kCard.x - kLeft, 160.0f);
    // The controls lie 62 below the name. Across the card, the down pill spans 84 to 156, the
    // groove 160 to 460 and the up pill 464 to 536, so a wider groove or pill would overlap its
    // neighbour.
    const float row = y + 62.0f;
    pill<Down>(w, "Down", card, {kLeft + 30.0f, row}, "-", panel, {72.0f, 66.0f});
    auto& track = widget(w, "Track", card, {kCard.x * 0.5f, row}, {kTrackSize.x, kTrackSize.y});
    image(track, assets::kSliderTrack);
    track.add<rt::Button>().onClick = rt::Callback::bind<Tap>(panel);
    // The script gets the rectangle of the same object that takes the tap, so the two cannot drift
    // apart.
    s.Track = track.get<rt::WidgetRect>();
    // In the groove, 6 of the goal bar's pixels in from every side.
    auto& fill = widget(w, "Level", track, {kTrackSize.x * 0.5f, kTrackSize.y * 0.5f},
                        {kTrackSize.x - 12.0f, kTrackSize.y - 12.0f});
    s.Fill = &image(fill, assets::kSliderFill);
    s.Fill->fillMethod = rt::FillMethod::Horizontal;
    pill<Up>(w, "Up", card, {kCard.x - kLeft - 30.0f, row}, "+", panel, {72.0f, 66.0f});
    return s;
}

} // namespace

SettingsPanel& buildSettingsPanel(rt::World& w, rt::SceneObject& canvas, bool inPlay) {
    // Filled in by panel(), which returns the card; the holder is what opens and closes, and it is
    // already inactive here.
    rt::SceneObject* holder = nullptr;
    auto& card = panel(w, "SettingsPanel", canvas, assets::kMapPage, kCard, holder);
    auto& title = text(widget(w, "Title", card, {kCard.x * 0.5f, 92.0f}, {460.0f, 80.0f}),
                       "Settings", 58.0f, rt::TextAlign::Center, {0.77f, 0.16f, 0.21f, 1.0f});
    title.font = "Leckerli One";
    // The script lives beside the panel, not on it: it answers while the panel is closed.
    auto& p = w.create("Settings").add<SettingsPanel>();
    p.Holder = holder;
    p.InPlay = inPlay;
    p.Music =
        slider<&SettingsPanel::MusicDown, &SettingsPanel::MusicTrackTap, &SettingsPanel::MusicUp>(
            w, "Music", card, 185.0f, "Music", p);
    p.Effects = slider<&SettingsPanel::EffectsDown, &SettingsPanel::EffectsTrackTap,
                       &SettingsPanel::EffectsUp>(w, "Effects", card, 325.0f, "Effects", p);

    // 620 - 90 - 75 = 455, so the switches end at 530, the same right edge as the volume values.
    constexpr float kSwitchX = kCard.x - kLeft - kPillSize.x * 0.5f;
    label(w, "VibrationName", card, 470.0f, "Vibration");
    const Pill vibration =
        pill<&SettingsPanel::ToggleVibration>(w, "Vibration", card, {kSwitchX, 470.0f}, "Off", p);
    p.Vibration = {vibration.image, vibration.word};
    // These words share the vibration pill's place: they span 335 to 535, the pill 380 to 530.
    // Both go to the script.
    p.NoVibration =
        &text(widget(w, "NoVibration", card, {kSwitchX - 20.0f, 470.0f}, {200.0f, 40.0f}),
              "none here", 26.0f, rt::TextAlign::Right, kBrown);
    label(w, "MotionName", card, 555.0f, "Reduced motion");
    const Pill motion =
        pill<&SettingsPanel::ToggleMotion>(w, "Motion", card, {kSwitchX, 555.0f}, "Off", p);
    p.Motion = {motion.image, motion.word};

    label(w, "ClockName", card, 635.0f, "Clock");
    // Slot 0 is Normal, 1 Relaxed and 2 Off; each slot's image must stay with the pill bound to
    // that clock's method. Only the images are kept, as the words come from clockName() once.
    p.ClockPills[0] = pill<&SettingsPanel::ClockNormal>(
                          w, "Normal", card, {kCard.x * 0.5f - kClockSpacing, 700.0f},
                          settings::clockName(settings::Clock::Normal), p)
                          .image;
    p.ClockPills[1] =
        pill<&SettingsPanel::ClockRelaxed>(w, "Relaxed", card, {kCard.x * 0.5f, 700.0f},
                                           settings::clockName(settings::Clock::Relaxed), p)
            .image;
    p.ClockPills[2] =
        pill<&SettingsPanel::ClockOff>(w, "Untimed", card, {kCard.x * 0.5f + kClockSpacing, 700.0f},
                                       settings::clockName(settings::Clock::Off), p)
            .image;
    p.ClockNote = &text(widget(w, "ClockNote", card, {kCard.x * 0.5f, 760.0f}, {500.0f, 34.0f}), "",
                        22.0f, rt::TextAlign::Center, kBrown);
    auto& close = button(w, "close", card, assets::kButtonClose, {kCard.x * 0.5f, 822.0f}, 84.0f);
    // button() adds the picture and the tap clip but no handler, so it is bound here.
    close.onClick = rt::Callback::bind<&SettingsPanel::Close>(p);
    return p;
}

rt::Button& settingsButton(rt::World& w, rt::SceneObject& parent, rt::Vec2 anchor,
                           rt::Vec2 fromAnchor, float side, SettingsPanel& panel) {
    auto& o = w.create("settings", &parent);
    // Unlike widget(), this passes the offset on unchanged, so y runs upwards: with a top anchor,
    // a negative y moves the button down into the screen.
    widgetRect(o, anchor, fromAnchor, {side, side});
    image(o, assets::kButtonSettings);
    auto& anim = o.add<rt::Animation>();
    anim.playOnEnable = false;
    anim.addClip(clips::buttonTap());
    auto& b = o.add<rt::Button>();
    b.onClick = rt::Callback::bind<&SettingsPanel::Open>(panel);
    return b;
}

} // namespace scenes
