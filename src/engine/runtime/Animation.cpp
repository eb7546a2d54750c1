/*
 * Plays keyframed clips on an object and its children and calls the clips' timed events. start
 * resolves each track's path to a target once; advance then moves the time, has apply write the
 * sampled values, and fires the events passed on the way. Values are written before events fire,
 * so a callback sees the pose of its moment. Callbacks may switch clips, which is why advance
 * settles its own state before calling them.
 */
#include "runtime/Animation.h"

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/Renderers.h"
#include "runtime/Widgets.h"

namespace rt {

namespace {

// Walks one child per part, so "A/B" is child B of child A and an empty path is the root itself. A
// missing child gives null.
SceneObject* resolvePath(SceneObject& root, std::string_view path) {
    SceneObject* o = &root;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        o = o->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

// Takes the current colour and replaces one channel, so tracks for the other channels keep their
// effect. An object with both a sprite and a graphic gets both changed.
void setColorChannel(SceneObject& o, AnimProperty p, float v) {
    auto apply = [&](Color c) {
        switch (p) {
        case AnimProperty::ColorR:
            c.r = v;
            break;
        case AnimProperty::ColorG:
            c.g = v;
            break;
        case AnimProperty::ColorB:
            c.b = v;
            break;
        default:
            c.a = v;
            break;
        }
        return c;
    };
    if (auto* r = o.get<SpriteRenderer>()) {
        r->setColor(apply(r->color()));
    }
    if (auto* g = o.get<Graphic>()) {
        g->setColor(apply(g->color()));
    }
}

} // namespace

// Keys must be in ascending time. Before the first key and after the last, the end values hold;
// between keys the value is linear, so from 1 at 0 s to 2 at 0.5 s, t = 0.25 gives 1.5.
float AnimTrack::sample(float t) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& b = keys[i];
        if (t <= b.time) {
            const Keyframe& a = keys[i - 1];
            if (property == AnimProperty::Active) {
                // An on/off state has no halfway: the old value holds until the next key's time is
                // reached.
                return t < b.time ? a.value : b.value;
            }
            const float span = b.time - a.time;
            const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * u;
        }
    }
    return keys.back().value;
}

AnimClip& AnimClip::track(std::string path, AnimProperty property, std::vector<Keyframe> keys) {
    tracks.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimClip& AnimClip::event(float time, Callback call) {
    events.push_back({time, std::move(call)});
    return *this;
}

Animation& Animation::addClip(AnimClip clip) {
    // Room for every clip's tracks while the scene is built: starting a clip during a frame (a
    // fruit's landing, say) then never allocates.
    bindings_.reserve(clip.tracks.size());
    clips_.push_back(std::move(clip));
    return *this;
}

const AnimClip* Animation::clip(std::string_view name) const {
    for (const AnimClip& c : clips_) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

void Animation::play() {
    if (const AnimClip* c = defaultClip()) {
        start(*c);
    }
}

void Animation::play(std::string_view name) {
    if (const AnimClip* c = clip(name)) {
        start(*c);
    } else {
        // An unknown name is only logged; whatever was playing goes on.
        log("Animation on '" + object().name() + "' has no clip '" + std::string(name) + "'");
    }
}

// The objects keep the values last written; nothing is rewound.
void Animation::stop() {
    playing_ = nullptr;
}

bool Animation::isPlaying(std::string_view name) const {
    return playing_ && playing_->name == name;
}

const std::string& Animation::currentClip() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    return playing_ ? playing_->name : none;
}

void Animation::start(const AnimClip& c) {
    playing_ = &c;
    time_ = 0.0f;
    bindings_.clear();
    for (const AnimTrack& t : c.tracks) {
        // Paths are looked up only here, so a child added or renamed later is not picked up until
        // the clip starts again. A path not found is stored as null, and apply skips it.
        bindings_.push_back({&t, resolvePath(object(), t.path)});
    }
    apply(0.0f);
    // Starts from -1 because the window leaves out its lower end; from 0, an event at time 0 would
    // be missed.
    fireEvents(c, -1.0f, 0.0f);
}

void Animation::onEnable() {
    engine().animations().add(this, registryIndex_);
    if (playOnEnable) {
        play();
    }
}

void Animation::onDisable() {
    // The clip and its time are kept, so an animation that doesn't play on enable still has its
    // place when it is enabled again.
    engine().animations().remove(registryIndex_);
}

void Animation::advance(float seconds) {
    if (!playing_) {
        return;
    }
    const AnimClip* c = playing_;
    const float from = time_;
    float to = time_ + seconds;
    if (to >= c->length) {
        // A looping clip of zero length takes the ending path below, as the wrapping loop would
        // never finish on it.
        if (c->loop && c->length > 0.0f) {
            // Wrapping splits the events in two: with length 1, going from 0.9 by 0.25 fires those
            // up to 1, wraps to 0.15, then fires those from the start to 0.15.
            fireEvents(*c, from, c->length);
            while (to >= c->length) {
                to -= c->length;
            }
            if (playing_ != c) {
                return; // an event switched clips
            }
            time_ = to;
            apply(to);
            fireEvents(*c, -1.0f, to);
            return;
        }
        time_ = c->length;
        apply(c->length);
        playing_ = nullptr; // before the events: an event may start another clip
        fireEvents(*c, from, c->length);
        return;
    }
    // Stored before the events fire: a callback that starts another clip resets the time to 0, and
    // writing it afterwards would undo that.
    time_ = to;
    apply(to);
    fireEvents(*c, from, to);
}

void Animation::apply(float t) {
    for (const Binding& b : bindings_) {
        if (!b.target) {
            continue;
        }
        const float v = b.track->sample(t);
        Transform& tr = b.target->transform();
        // Read afresh for each track, so an x track and a y track on the same object build on each
        // other.
        Vec3 p = tr.localPosition();
        Vec3 s = tr.localScale();
        Vec3 e = tr.localEulerAngles();
        switch (b.track->property) {
        case AnimProperty::PositionX:
            p.x = v;
            tr.setLocalPosition(p);
            break;
        case AnimProperty::PositionY:
            p.y = v;
            tr.setLocalPosition(p);
            break;
        case AnimProperty::PositionZ:
            p.z = v;
            tr.setLocalPosition(p);
            break;
        case AnimProperty::ScaleX:
            s.x = v;
            tr.setLocalScale(s);
            break;
        case AnimProperty::ScaleY:
            s.y = v;
            tr.setLocalScale(s);
            break;
        case AnimProperty::ScaleZ:
            s.z = v;
            tr.setLocalScale(s);
            break;
        case AnimProperty::RotationZ:
            e.z = v;
            tr.setLocalEulerAngles(e);
            break;
        case AnimProperty::Active:
            b.target->setActive(v >= 0.5f);
            break;
        default:
            setColorChannel(*b.target, b.track->property, v);
            break;
        }
    }
}

// Fires the events later than from and no later than to, so one at 0.5 fires in the step 0.4 to
// 0.5 and not again in 0.5 to 0.6. They run in the order they were added, not by time.
void Animation::fireEvents(const AnimClip& c, float from, float to) {
    // An event may start another clip; the clip passed here stays valid (clips never move).
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        if (c.events[i].time > from && c.events[i].time <= to) {
            c.events[i].call();
        }
    }
}

} // namespace rt
