// The game's version and the commit it was built from (written at build time; "unknown" when
// the sources were not a git checkout). One line of them opens the log and names the window.
#pragma once

#include <string>

extern const char* const kGameVersion;
extern const char* const kBuildCommit;

// "Orchard Chain 1.0.0 (commit 0123abcd)"
inline std::string versionLine() {
    return std::string("Orchard Chain ") + kGameVersion + " (commit " + kBuildCommit + ")";
}
