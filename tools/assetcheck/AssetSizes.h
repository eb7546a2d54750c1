// How many bytes the game's assets take: the atlas pages, the sound files and the fonts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace assetcheck {

struct AssetSizes {
    std::uintmax_t atlasBytes = 0;
    std::uintmax_t audioBytes = 0;
    std::uintmax_t fontBytes = 0;
    int pages = 0;
    int sounds = 0;
    int fonts = 0;

    std::uintmax_t total() const { return atlasBytes + audioBytes + fontBytes; }
};

inline constexpr std::uintmax_t kAssetBudgetBytes = 8u * 1024u * 1024u;

// Files a manifest lists but the folder lacks count as zero bytes (findMissing names them).
AssetSizes measureSizes(const std::filesystem::path& assetDir);

// "asset sizes: atlas 1414833 B (1.35 MiB, 2 pages), audio ..., total ... of 8.00 MiB"
std::string sizeLine(const AssetSizes& sizes);

} // namespace assetcheck
