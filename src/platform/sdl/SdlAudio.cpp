/*
 * Takes the engine's audio commands and plays them through SDL2_mixer, tracking per source what it
 * should be playing. Files move from a waiting list into the loaded clips one step at a time,
 * either through the initial queue or, for files that come later, through arrivals. Commands given
 * before the initial queue is finished are held and then replayed through the same path as live
 * ones. A source remembers the clip it wants even when that clip is not loaded, so a late file can
 * start it. The finished mix passes through a limiter on the audio thread.
 */
#include "sdl/SdlAudio.h"

#include "runtime/Log.h"
#include "sdl/AssetFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rt::sdl {

namespace {
constexpr int kChannels = 32;
} // namespace

SdlAudio::SdlAudio(bool openNow) {
    if (openNow) {
        openDevice();
    }
}

void SdlAudio::openDevice() {
    // Set before the attempt, so a failed opening also counts as done: ready() can become true,
    // and the device is not asked for again.
    tried_ = true;
#ifdef __EMSCRIPTEN__
    // The page's context at the sounds' own rate, so that loading them resamples nothing.
    EM_ASM({
        if (Module.openAudioAt48k)
            Module.openAudioAt48k();
    });
#endif
    // Floating point: a sum of sounds past full scale is kept whole for the limiter to turn
    // down, where 16-bit mixing would have cut it off at every channel added.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        // With open_ still false, load() and play() return early, which is what keeps the game
        // silent from here on.
        tell(std::string("No sound device (") + Mix_GetError() + "); the game runs silent");
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The opened format, rate and channel count can differ from those asked for, and the limiter
    // needs the real ones.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_F32SYS || channels < 1) {
        log("The mixer opened without floating point; loud moments may clip");
        return;
    }
    // The limiter must exist before the hook is set, because the audio thread may call it at once
    // through this pointer.
    limit_.emplace(MixLimit{AudioLimiter(rate), channels});
    Mix_SetPostMix(&SdlAudio::limitMix, &*limit_);
}

void SDLCALL SdlAudio::limitMix(void* limit, Uint8* stream, int bytes) {
    auto& l = *static_cast<MixLimit*>(limit);
    // Bytes become samples, then frames: 8192 bytes of stereo floats are 2048 samples, or 1024
    // frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / l.channels;
    l.limiter.process(reinterpret_cast<float*>(stream), frames, l.channels);
}

SdlAudio::~SdlAudio() {
    if (!open_) {
        return;
    }
    // The order matters: the hook comes off while limit_ still exists, playback halts before its
    // sounds are freed, and the mixer closes last.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [clip, loaded] : clips_) {
        if (loaded.chunk) {
            Mix_FreeChunk(loaded.chunk);
        }
        if (loaded.music) {
            Mix_FreeMusic(loaded.music);
        }
    }
    Mix_CloseAudio();
}

void SdlAudio::add(const AudioClip* clip, const std::string& file, bool music) {
    waiting_.push_back({clip, file, music});
}

void SdlAudio::addLate(const AudioClip* clip, const std::string& file, bool music) {
    late_.push_back({clip, file, music});
}

void SdlAudio::arrived(const std::string& file) {
    const auto found =
        std::find_if(late_.begin(), late_.end(), [&](const Waiting& w) { return w.file == file; });
    if (found == late_.end()) {
        return;
    }
    // Copied first, since erasing invalidates the iterator.
    Waiting w = *found;
    late_.erase(found);
    w.dropFile = dropLateEffects_ && !w.music;
    if (!ready()) {
        // Loaded in turn; the held commands that want it follow.
        waiting_.push_back(w);
        return;
    }
    arrivals_.push_back(w);
}

bool SdlAudio::loadArrived() {
    if (arrivals_.empty()) {
        return false;
    }
    const Waiting w = arrivals_.front();
    arrivals_.pop_front();
    load(w);
    // Every source still wanting this clip starts now with its latest volume and mute. The id is
    // already in sources_, so apply() inserts nothing and the loop's iterators stay valid.
    for (auto& [id, source] : sources_) {
        if (source.wanted == w.clip) {
            apply({AudioCommand::Kind::Play, id, w.clip, source.volume, source.loop, source.mute});
        }
    }
    return true;
}

// Two queued sounds take three calls: one opens the device, one loads the first sound, one loads
// the second and replays the held commands. A fourth returns false.
bool SdlAudio::loadNext() {
    if (!tried_) {
        openDevice();
    } else if (nextWaiting_ < waiting_.size()) {
        load(waiting_[nextWaiting_++]);
    } else {
        return false;
    }
    if (nextWaiting_ == waiting_.size()) {
        // Emptied before the replay, because play() would put the commands back in held_ while
        // ready() is false.
        waiting_.clear();
        nextWaiting_ = 0;
        const std::vector<AudioCommand> held = std::move(held_);
        held_.clear();
        play(held);
    }
    return true;
}

void SdlAudio::load(const Waiting& w) {
    load(w.clip, w.file, w.music);
    if (w.dropFile && std::remove(w.file.c_str()) != 0) {
        log("Sound " + w.file + " stays after loading: it could not be removed");
    }
}

void SdlAudio::load(const AudioClip* clip, const std::string& file, bool music) {
    if (!open_ || !clip) {
        return;
    }
    Loaded loaded;
    SDL_RWops* stream = openAssetFile(file);
    if (stream && music) {
        // The 1 hands the stream to the mixer, which closes it, also when loading fails.
        loaded.music = Mix_LoadMUS_RW(stream, 1);
    } else if (stream) {
        // By the file's contents, not its name: a page puts the effects it decoded itself in
        // their files' places as WAV (web/pre.js).
        loaded.chunk = Mix_LoadWAV_RW(stream, 1);
    }
    if (!loaded.chunk && !loaded.music) {
        log("Sound " + file + " did not load (" + SDL_GetError() + "); it will be silent");
        return;
    }
    clips_[clip] = loaded;
}

int SdlAudio::level(float volume, bool mute) {
    // Maps 0 to 1 onto the mixer's 0 to 128: 0.5 gives 64, and 1.5 is clamped to 128.
    return mute ? 0
                : static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::play(const std::vector<AudioCommand>& commands) {
    if (!ready()) {
        for (const AudioCommand& c : commands) {
            // A one-shot would be out of place if played late, whereas a source's commands decide
            // what it should be doing once loading ends.
            if (c.kind != AudioCommand::Kind::PlayOneShot) {
                held_.push_back(c);
            }
        }
        return;
    }
    if (!open_) {
        return;
    }
    for (const AudioCommand& c : commands) {
        apply(c);
    }
}

void SdlAudio::apply(const AudioCommand& c) {
    auto found = clips_.find(c.clip);
    const Loaded* loaded = found == clips_.end() ? nullptr : &found->second;
    // A source seen for the first time gets a default state here, with no channel and nothing
    // wanted.
    SourceState& source = sources_[c.source];
    switch (c.kind) {
    case AudioCommand::Kind::PlayOneShot: {
        if (!loaded || !loaded->chunk || c.mute) {
            return;
        }
        const int channel = Mix_PlayChannel(-1, loaded->chunk, 0);
        if (channel >= 0) {
            // A channel keeps the volume of its previous sound, so it is set for each new one.
            // When no channel is free the result is -1 and the one-shot is dropped.
            Mix_Volume(channel, level(c.volume, false));
        }
        return;
    }
    case AudioCommand::Kind::Play:
        source.volume = c.volume;
        source.mute = c.mute;
        // Recorded before the check for a loaded clip, so that loadArrived() can find this source
        // and start it later.
        source.wanted = c.clip;
        source.loop = c.loop;
        if (!loaded) {
            return;
        }
        if (loaded->music) {
            source.music = true;
            Mix_VolumeMusic(level(c.volume, c.mute));
            // Music counts plays, so 1 is once; a channel counts extra repeats, so 0 is once. For
            // both, -1 loops without end.
            Mix_PlayMusic(loaded->music, c.loop ? -1 : 1);
        } else if (loaded->chunk) {
            if (source.channel >= 0) {
                // Replaying on the same source cuts off its earlier sound instead of overlapping
                // it.
                Mix_HaltChannel(source.channel);
            }
            source.channel = Mix_PlayChannel(-1, loaded->chunk, c.loop ? -1 : 0);
            if (source.channel >= 0) {
                Mix_Volume(source.channel, level(c.volume, c.mute));
            }
        }
        return;
    case AudioCommand::Kind::Stop:
        // Forgetting the clip keeps a file that arrives after the stop from starting it.
        source.wanted = nullptr;
        if (source.music) {
            Mix_HaltMusic();
            source.music = false;
        } else if (source.channel >= 0) {
            Mix_HaltChannel(source.channel);
            source.channel = -1;
        }
        return;
    case AudioCommand::Kind::SetMute:
    case AudioCommand::Kind::SetVolume:
        // Both kinds store both values, so a command must carry the source's full volume and mute
        // state. They are kept even when nothing sounds, for a clip that starts on arrival.
        source.mute = c.mute;
        source.volume = c.volume;
        // Only the volume changes: the music keeps its place in the tune.
        if (source.music) {
            Mix_VolumeMusic(level(source.volume, source.mute));
        } else if (source.channel >= 0) {
            Mix_Volume(source.channel, level(source.volume, source.mute));
        }
        return;
    }
}

} // namespace rt::sdl
