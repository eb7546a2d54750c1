// Keyframed animation clips and the animation component that plays them.
//
// A clip animates properties of its own object or of a descendant named by a path of child names
// ("Selected", "panel/star"): local position, scale and z rotation, the colour of a sprite
// renderer or widget, and the active flag. Keys are interpolated linearly (the active flag steps).
// Events call a bound operation when play passes their time. A clip that does not loop holds its
// last values and stops at its end. The component advances in the animation phase of the frame.
#pragma once

#include "runtime/Callback.h"
#include "runtime/Component.h"
#include "runtime/Registry.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Active,
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimTrack {
    std::string path; // "" for the animation's own object
    AnimProperty property = AnimProperty::PositionX;
    std::vector<Keyframe> keys;

    float sample(float t) const;
};

struct AnimEvent {
    float time = 0.0f;
    Callback call;
};

struct AnimClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimTrack> tracks{};
    std::vector<AnimEvent> events{};

    // Builders for scene data: clip.track("", AnimProperty::ScaleX, {{0, 1}, {0.2f, 1.2f}}).
    AnimClip& track(std::string path, AnimProperty property, std::vector<Keyframe> keys);
    AnimClip& event(float time, Callback call);
};

class Animation : public Component {
public:
    // The first clip added is the default clip.
    Animation& addClip(AnimClip clip);
    const AnimClip* clip(std::string_view name) const;
    const AnimClip* defaultClip() const { return clips_.empty() ? nullptr : &clips_.front(); }

    // Starts the default clip (or the named one) from its beginning; unknown names are logged.
    void play();
    void play(std::string_view name);
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const;
    const std::string& currentClip() const;
    float clipTime() const { return time_; }

    // Plays the default clip each time the component is enabled (on by default).
    bool playOnEnable = true;

    void advance(float seconds);

    std::size_t registryIndex_ = Registry<Animation>::kNone;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Binding {
        const AnimTrack* track;
        SceneObject* target;
    };
    void start(const AnimClip& clip);
    void apply(float t);
    void fireEvents(const AnimClip& clip, float from, float to);

    std::deque<AnimClip> clips_; // stable addresses: playing_ points into it
    std::vector<Binding> bindings_;
    const AnimClip* playing_ = nullptr;
    float time_ = 0.0f;
};

} // namespace rt
