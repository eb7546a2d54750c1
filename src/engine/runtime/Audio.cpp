/*
 * Keeps the named sound clips and turns calls on an audio source into commands queued for the
 * backend; no sound is made here. A command carries the source's id, volume and mute as they stand
 * when it is sent. The library stores clips in a deque and maps names to their addresses, which
 * stay valid as more are added.
 */
#include "runtime/Audio.h"

#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace rt {

const AudioClip& AudioLibrary::add(AudioClip clip) {
    auto it = byName_.find(clip.name);
    if (it != byName_.end()) {
        *it->second = std::move(clip);
        return *it->second;
    }
    clips_.push_back(std::move(clip));
    AudioClip& c = clips_.back();
    byName_.emplace(c.name, &c);
    return c;
}

const AudioClip* AudioLibrary::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const AudioClip* AudioLibrary::get(std::string_view name) {
    if (const AudioClip* c = find(name)) {
        return c;
    }
    log("Sound '" + std::string(name) + "' is missing; it will be silent");
    return &add(AudioClip{.name = std::string(name)});
}

void AudioSource::onCreate() {
    id_ = engine().nextAudioSourceId();
    if (playOnCreate) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::play() {
    if (!clip) {
        return;
    }
    playing_ = true;
    engine().audio().send({AudioCommand::Kind::Play, id_, clip, volume_, loop, mute_});
}

void AudioSource::stop() {
    // Disabling a source that never played sends no command.
    if (!playing_) {
        return;
    }
    playing_ = false;
    engine().audio().send({AudioCommand::Kind::Stop, id_, clip, volume_, loop, mute_});
}

void AudioSource::playOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        return;
    }
    engine().audio().send(
        {AudioCommand::Kind::PlayOneShot, id_, oneShot, volume_ * volumeScale, false, mute_});
}

void AudioSource::setMute(bool mute) {
    if (mute == mute_) {
        return;
    }
    mute_ = mute;
    // Before it is created a source has no id and nothing playing: its first play carries the
    // mute instead.
    if (id_ != 0) {
        engine().audio().send({AudioCommand::Kind::SetMute, id_, clip, volume_, loop, mute_});
    }
}

void AudioSource::setVolume(float v) {
    volume_ = v;
    engine().audio().send({AudioCommand::Kind::SetVolume, id_, clip, volume_, loop, mute_});
}

} // namespace rt
