/*
 * Carries progress out of the player's store to a file and a code, and back in from either. Both
 * ways open the store through openStore and then ask progress_merge for the current levels. Export
 * looks at what already stands at the target before it opens the store. Import decodes its input
 * first, then plans, shows the plan, asks, applies and saves, in that order, so a refusal before
 * the apply step leaves the store as it was.
 */
#include "ProgressTransfer.h"

#include "headless/HeadlessRunner.h"
#include "progress/LevelRecords.h"
#include "progress/ProgressCode.h"
#include "progress/ProgressMerge.h"
#include "runtime/FileIo.h"
#include "runtime/PreferenceStore.h"
#include "runtime/WholeFile.h"

#include <istream>
#include <ostream>
#include <system_error>

namespace {

// The player's store, opened as a run of the game opens it; nothing is saved unless asked.
rt::HeadlessRunner openStore(const std::filesystem::path& prefs) {
    return rt::HeadlessRunner(
        {.engine = {.prefsFile = prefs.string(), .prefsMerge = LevelRecords::MergeRecord},
         .buildsDrawList = false});
}

// Why `file` cannot be read as an export, or empty (and `text` holds it).
std::string readExport(const std::filesystem::path& file, std::string& text) {
    // The kind is asked first, so a missing path or a folder gets its own message rather than a
    // general read error.
    rt::FileIo& io = rt::posixFileIo();
    switch (io.kind(file.string())) {
    case rt::FileKind::missing:
        return "it does not exist";
    case rt::FileKind::other:
        return "it is a folder or another thing that is not a file";
    case rt::FileKind::regular:
        break;
    }
    // The size limit keeps a huge file named by mistake from being loaded whole.
    const std::error_code error = io.readFile(file.string(), text, progress_code::kMaxFileBytes);
    if (error == rt::FileError::tooLarge) {
        return "it is far larger than any progress export";
    }
    if (error) {
        return "it could not be read (" + error.message() + ")";
    }
    return {};
}

} // namespace

int exportProgress(const std::filesystem::path& prefs, const std::filesystem::path& file,
                   std::ostream& out, std::ostream& err) {
    const std::string where = "orchard-chain: --export " + file.string() + ": ";
    // Only a file the game wrote is replaced: anything else there is the player's own.
    rt::FileIo& io = rt::posixFileIo();
    const rt::FileKind kind = io.kind(file.string());
    if (kind == rt::FileKind::other) {
        err << where << "it is a folder or another thing that is not a file; nothing written\n";
        return 1;
    }
    if (kind == rt::FileKind::regular) {
        std::string old;
        // An empty answer from readExport means the file was read. An unreadable or oversized file
        // therefore counts as the player's own and is left alone, just like one without the export
        // header.
        const bool readable = readExport(file, old).empty();
        if (!readable || !old.starts_with(progress_code::kFileHeader)) {
            err << where
                << "a file that is not a progress export is there; it is left as it "
                   "is (name another file)\n";
            return 1;
        }
    }
    // The run is held in a local to the end of the function, since current() takes no argument and
    // needs the store to be open already.
    rt::HeadlessRunner run = openStore(prefs);
    const ProgressLevels levels = progress_merge::current();
    rt::WholeFileWriter writer(file.string());
    // The commit runs only after a successful write; a failure in either step ends in the same
    // message and status 1.
    if (!writer.write(progress_code::fileText(levels)) || !writer.commit()) {
        err << where << writer.problem() << "; nothing written\n";
        return 1;
    }
    out << "progress written to " << file.string() << "\n"
        << "its code: " << progress_code::encode(levels) << "\n";
    return 0;
}

int importProgress(const std::filesystem::path& prefs, const ImportSource& source, bool yes,
                   std::istream& in, std::ostream& out, std::ostream& err) {
    const bool fromFile = !source.file.empty();
    const std::string where = fromFile ? "orchard-chain: --import " + source.file.string() + ": "
                                       : std::string("orchard-chain: --import-code: ");
    // The code is the starting value; when a file is given, readExport puts the file's contents in
    // its place.
    std::string text = source.code;
    if (fromFile) {
        if (const std::string problem = readExport(source.file, text); !problem.empty()) {
            err << where << problem << "; nothing changed\n";
            return 1;
        }
    }
    // Files and typed codes share this one decoder, and nothing goes on to the store unless it
    // decodes in full.
    const progress_code::Decoded decoded = progress_code::decode(text);
    if (!decoded.ok()) {
        err << where << decoded.problem << "; nothing changed\n";
        return 1;
    }
    rt::HeadlessRunner run = openStore(prefs);
    const progress_merge::Plan plan =
        progress_merge::plan(progress_merge::current(), decoded.levels);
    out << "Importing into " << prefs.string() << ":\n";
    for (const std::string& line : progress_merge::describe(plan)) {
        out << "  " << line << "\n";
    }
    // With nothing to change, the import counts as done: no question is asked and nothing is
    // saved.
    if (plan.changes.empty()) {
        return 0;
    }
    if (!yes) {
        out << "Write these changes? [y/N] " << std::flush;
        // If the input has ended, the answer stays empty and counts as no. Only "y", "Y" and "yes"
        // are accepted, so "Yes" is also a no.
        std::string answer;
        std::getline(in, answer);
        if (answer != "y" && answer != "Y" && answer != "yes") {
            out << "Nothing changed.\n";
            return 1;
        }
    }
    progress_merge::apply(plan);
    // Applying the plan is not enough to keep it: the explicit save writes the store, and its
    // failure decides the exit status.
    if (!run.engine().prefs().save()) {
        const std::string& why = run.engine().prefs().refusal();
        err << where << "the store could not be saved" << (why.empty() ? "" : ": " + why)
            << "; nothing changed (the log says more)\n";
        return 1;
    }
    out << "Done: " << plan.changes.size() << " level(s) changed.\n";
    return 0;
}
