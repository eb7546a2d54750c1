// The desktop's way to carry progress: --export FILE writes the player's progress to FILE (and
// prints its code), --import FILE or --import-code CODE shows what the progress would change in
// the player's store and writes it only once the player says yes on the terminal (or --yes).
// A damaged or foreign file or code is refused with one line and changes nothing.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

// Each returns the program's exit status: 0 done (or nothing to do), 1 refused or failed.
int exportProgress(const std::filesystem::path& prefs, const std::filesystem::path& file,
                   std::ostream& out, std::ostream& err);

struct ImportSource {
    std::filesystem::path file; // read from this file, or else
    std::string code;           // this code
};
int importProgress(const std::filesystem::path& prefs, const ImportSource& source, bool yes,
                   std::istream& in, std::ostream& out, std::ostream& err);
