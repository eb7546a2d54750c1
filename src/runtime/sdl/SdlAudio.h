// Plays the engine's audio commands through SDL2_mixer.
//
// One-shots go to any free channel of 32, so they overlap; a source's own clip keeps a channel
// of its own (or the music stream, for music) so that it can be muted or stopped without
// restarting. Without a sound device the game runs silent, after one log line.
#pragma once

#include "runtime/Audio.h"

#include <SDL_mixer.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt::sdl {

class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }
    // Loads the file behind a clip: music streams, everything else is decoded into memory.
    void load(const AudioClip* clip, const std::string& file, bool music);
    void play(const std::vector<AudioCommand>& commands);

private:
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    struct SourceState {
        int channel = -1;
        bool music = false;
        float volume = 1.0f;
        bool mute = false;
    };
    void apply(const AudioCommand& c);
    static int level(float volume, bool mute);

    bool open_ = false;
    std::unordered_map<const AudioClip*, Loaded> clips_;
    std::unordered_map<int, SourceState> sources_;
};

} // namespace rt::sdl
