// The build's list of sounds (audio.json) read into the audio library.
//
// The build (cmake/Audio.cmake, tools/synth) writes assets/audio/audio.json:
//
//   {"clips": [{"name": "click", "file": "click.wav", "seconds": 0.32, "music": false},
//              {"name": "showcase_music", "file": "showcase_music.ogg", "seconds": 16.0,
//               "music": true}]}
//
// Files are relative to the manifest's folder. The backend loads them; the game only ever sees
// the clips, by name. No SDL here: the runtime core never includes a backend.
#pragma once

#include "runtime/Audio.h"

#include <string>
#include <vector>

namespace rt {

// Each clip with the file the backend loads behind it. Music streams while it plays; every other
// clip is decoded into memory once.
struct AudioFile {
    const AudioClip* clip = nullptr;
    std::string path;
    bool music = false;
};
using AudioFiles = std::vector<AudioFile>;

// Adds every listed clip to `library` and appends their files (the manifest's folder joined
// with each file name) to `files`. A missing or damaged manifest adds nothing, logs one line
// and returns false; the game's sounds then play silently.
bool loadAudioManifest(const std::string& manifestPath, AudioLibrary& library, AudioFiles& files);

} // namespace rt
