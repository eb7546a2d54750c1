// Plays the engine's audio commands through SDL2_mixer.
//
// The mixer sums in floating point, so overlapping sounds add up without clipping on the way,
// and a limiter on the finished mix (AudioLimiter.h, in SDL_mixer's post-mix hook, on the audio
// thread) keeps what reaches the device under full scale. One-shots go to any free channel of
// 32, so they overlap; a source's own clip keeps a channel
// of its own (or the music stream, for music) so that it can be muted or stopped without
// restarting. Without a sound device the game runs silent, after one log line.
//
// Opened later (SdlAudio(false)), the device and the sounds come in one step at a time through
// loadNext(). Until the last is in, one-shots are dropped, and what a source is asked to do
// (play, stop, mute) is held and done in order once everything is loaded, so the music asked
// for in the first frame still starts.
#pragma once

#include "runtime/Audio.h"
#include "runtime/AudioLimiter.h"

#include <SDL_mixer.h>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt::sdl {

class SdlAudio {
public:
    explicit SdlAudio(bool openNow = true);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }
    bool holds(const AudioClip* clip) const { return clips_.count(clip) > 0; }
    // Loads the file behind a clip: music streams, everything else is decoded into memory.
    void load(const AudioClip* clip, const std::string& file, bool music);
    // Names the file behind a clip, to be loaded by loadNext().
    void add(const AudioClip* clip, const std::string& file, bool music);
    // Opens the device, or else loads the next sound added; false when nothing was left.
    bool loadNext();
    bool ready() const { return tried_ && waiting_.empty(); }
    // Names a file that is not here yet (a page fetches it later): arrived() queues it,
    // loadArrived() loads it, and a source asked to play it meanwhile starts it then.
    void addLate(const AudioClip* clip, const std::string& file, bool music);
    void arrived(const std::string& file);
    // An effect's late file is removed once loaded (a page's copy in its own memory).
    void dropLateEffectFiles(bool drop) { dropLateEffects_ = drop; }
    // Loads the first file that arrived since; false when none waits. One a frame: files that
    // arrive together (a page's fetches) would otherwise all be decoded in one long task.
    bool loadArrived();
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
        const AudioClip* wanted = nullptr; // played and not stopped
        bool loop = false;
    };
    struct Waiting {
        const AudioClip* clip;
        std::string file;
        bool music;
        bool dropFile = false; // once loaded
    };
    struct MixLimit {
        AudioLimiter limiter;
        int channels;
    };
    void openDevice();
    void load(const Waiting& w);
    static void SDLCALL limitMix(void* limit, Uint8* stream, int bytes);
    void apply(const AudioCommand& c);
    static int level(float volume, bool mute);

    bool open_ = false;
    bool tried_ = false; // the device was asked for
    bool dropLateEffects_ = false;
    // Touched only by the audio thread once the hook is set, until it is taken off.
    std::optional<MixLimit> limit_;
    std::vector<Waiting> waiting_;
    std::vector<Waiting> late_;
    std::deque<Waiting> arrivals_;
    std::size_t nextWaiting_ = 0;
    std::vector<AudioCommand> held_;
    std::unordered_map<const AudioClip*, Loaded> clips_;
    std::unordered_map<int, SourceState> sources_;
};

} // namespace rt::sdl
