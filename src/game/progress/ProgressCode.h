// The player's progress as a code to copy and as a file to carry to another device: each level's
// stars, best score and whether it is open, with the format's version and a CRC-32, so that a
// damaged, cut-off or foreign text is refused instead of read as progress.
//
// The code is "OC" and the version, then the bytes in base 32 (digits and letters, without I, L,
// O and U, which read as others) in groups of five: "OC1-8A3FZ-...". Case, dashes and spaces do
// not matter when it is read back. The file is one header line and the code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LevelProgress {
    std::int32_t stars = 0;
    std::int32_t best = 0;
    bool open = false;

    bool operator==(const LevelProgress&) const = default;
};

// Level n's progress at index n - 1.
using ProgressLevels = std::vector<LevelProgress>;

namespace progress_code {

inline constexpr int kVersion = 1;
inline constexpr std::string_view kFileHeader = "Orchard Chain progress";
// No export is larger: a file past this is not one (and is never read whole).
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;
inline constexpr std::int32_t kMaxLevels = 999;

// The code of these levels; levels after the last with any progress are left out.
std::string encode(const ProgressLevels& levels);
// The file's text.
std::string fileText(const ProgressLevels& levels);

struct Decoded {
    ProgressLevels levels;
    std::string problem; // empty when the text was a whole, intact export

    bool ok() const { return problem.empty(); }
};

// Reads a code, or a file's text (its header line, then the code).
Decoded decode(std::string_view text);

} // namespace progress_code
