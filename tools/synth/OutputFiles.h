// What the tools write and read: 16-bit PCM WAV files and small text files.
#pragma once

#include "Render.h"

#include <string>

namespace synth {

// Writes beside the target and renames over it, so a failed run never leaves half a file.
// Throws std::runtime_error naming the path.
void writeWav(const std::string& path, const Audio& audio);

// Same, for a text file.
void writeText(const std::string& path, const std::string& text);

// The whole file; throws std::runtime_error naming the path when it cannot be read.
std::string readText(const std::string& path);

} // namespace synth
