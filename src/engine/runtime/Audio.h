// Audio sources and the commands a frame sends to the backend.
//
// One-shots overlap freely and are never cut by another play. A source's own clip plays with
// play(): looping music, for instance, that keeps running while muted (unmuting resumes it where
// it is, not from the start). A muted source plays its one-shots silently. Disabling or deleting
// a source stops its clip. A source muted before it is created starts muted. Clips are named; the
// backend loads the sounds behind the names.
#pragma once

#include "runtime/Component.h"
#include "runtime/Registry.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct AudioClip {
    std::string name;
    float seconds = 0.0f;
};

class AudioLibrary {
public:
    const AudioClip& add(AudioClip clip);
    const AudioClip* find(std::string_view name) const;
    // The named clip, or a silent stand-in and one log line per missing name.
    const AudioClip* get(std::string_view name);

private:
    std::deque<AudioClip> clips_;
    std::map<std::string, AudioClip*, std::less<>> byName_;
};

struct AudioCommand {
    enum class Kind { PlayOneShot, Play, Stop, SetMute, SetVolume };
    Kind kind;
    int source;
    const AudioClip* clip;
    float volume;
    bool loop;
    bool mute;
};

class AudioOut {
public:
    AudioOut() { commands_.reserve(64); }
    void send(const AudioCommand& c) { commands_.push_back(c); }
    // Commands wait here, also those sent between frames, until the backend has played them.
    const std::vector<AudioCommand>& commands() const { return commands_; }
    void clear() { commands_.clear(); }

private:
    std::vector<AudioCommand> commands_;
};

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnCreate = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    void playOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    float volume() const { return volume_; }
    void setVolume(float v);
    int id() const { return id_; }

protected:
    void onCreate() override;
    void onDisable() override;

private:
    int id_ = 0;
    bool mute_ = false;
    bool playing_ = false;
    float volume_ = 1.0f;
};

} // namespace rt
