/*
 * Checks one asset folder from a command line and turns the outcome into an exit status. A usage
 * mistake ends the run before the folder is looked at; after that the missing names are gathered,
 * the sizes are measured if asked for, and the verdict comes last. All text, errors included, goes
 * to the one stream passed in.
 */
#include "AssetCheckCli.h"

#include "AssetCheck.h"
#include "AssetSizes.h"
#include "scenes/AssetList.h"

namespace assetcheck {

namespace {

constexpr const char* kUsage = "usage: orchard-assetcheck [--warn-only] [--sizes] ASSET_DIR\n";

std::size_t namedAssets() {
    return assets::pictureNames().size() + assets::soundNames().size() + assets::fontNames().size();
}

} // namespace

int runAssetCheck(const std::vector<std::string>& args, std::ostream& out) {
    bool warnOnly = false;
    bool sizes = false;
    std::string dir;
    for (const std::string& a : args) {
        if (a == "--warn-only") {
            warnOnly = true;
        } else if (a == "--sizes") {
            sizes = true;
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (a.starts_with("-") || !dir.empty()) {
            // A second folder is refused like an unknown option, since one run checks one folder.
            out << kUsage;
            return 2;
        } else {
            dir = a;
        }
    }
    if (dir.empty()) {
        out << kUsage;
        return 2;
    }

    const std::vector<std::string> missing = findMissing(dir);
    // Comes before the verdict, so the size line appears whether or not something is missing.
    if (sizes) {
        out << sizeLine(measureSizes(dir)) << "\n";
    }
    if (missing.empty()) {
        out << "assets: all " << namedAssets() << " named pictures, sounds and fonts are built\n";
        return 0;
    }
    const char* prefix = warnOnly ? "warning: " : "error: ";
    out << prefix << missing.size() << " of the " << namedAssets()
        << " assets named in src/content/scenes/AssetNames.h were not built:\n";
    for (const std::string& line : missing) {
        out << prefix << line << "\n";
    }
    if (!warnOnly) {
        out << "error: configure with -DORCHARD_REQUIRE_ALL_ASSETS=OFF to build without them\n";
        return 1;
    }
    return 0;
}

} // namespace assetcheck
