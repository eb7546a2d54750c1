// The build's sound list read into the audio library, and what a bad list does.
#include "TempDir.h"
#include "runtime/AudioManifest.h"
#include "runtime/Log.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// One folder for the whole test process, removed when it ends.
std::string writeManifest(const std::string& text) {
    // The folder is a static local, so the first call creates it and later calls share it. The
    // file name is fixed too, so each call overwrites the manifest written before it and returns
    // the same path.
    static const testing_support::TempDir dir("audio-manifest");
    std::string path = dir.file("audio.json");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a caller opens the path. An empty text still leaves an empty file behind.
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(AudioManifest, AddsEachClipWithItsFileBesideTheManifest) {
    std::string path = writeManifest(R"({"clips": [
        {"name": "click", "file": "click.wav", "seconds": 0.32, "music": false},
        {"name": "theme", "file": "music/theme.ogg", "seconds": 16.0, "music": true}]})");
    rt::AudioLibrary library;
    rt::AudioFiles files;
    rt::LogCapture log;

    ASSERT_TRUE(rt::loadAudioManifest(path, library, files));

    // The expected paths are built from the manifest's own folder, because file names in the list
    // are relative to it and not to the working directory. A subfolder such as music/ is kept in
    // the joined path.
    std::string folder = std::filesystem::path(path).parent_path().string();
    ASSERT_EQ(files.size(), 2u);
    // This compares pointers, so the file entry must refer to the library's own clip and not to an
    // equal copy.
    EXPECT_EQ(files[0].clip, library.find("click"));
    EXPECT_FLOAT_EQ(files[0].clip->seconds, 0.32f);
    EXPECT_EQ(files[0].path, folder + "/click.wav");
    EXPECT_EQ(files[1].clip, library.find("theme"));
    EXPECT_EQ(files[1].path, folder + "/music/theme.ogg");
    EXPECT_FALSE(files[0].music);
    EXPECT_TRUE(files[1].music);
    EXPECT_TRUE(log.lines().empty());
}

TEST(AudioManifest, MissingOrDamagedListLogsOneLineAndAddsNothing) {
    rt::setLogEcho(false);
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty file"},
        {R"({"clips": [{"name": "a", "file": "a.wav", "seconds": 1, "music": false})", "cut short"},
        {R"([1, 2])", "not an object"},
        {R"({"clips": {"name": "a"}})", "clips not a list"},
        {R"({"clips": [{"file": "a.wav", "seconds": 1, "music": false}]})", "no name"},
        {R"({"clips": [{"name": "a", "file": "/etc/a.wav", "seconds": 1, "music": false}]})",
         "absolute file"},
        {R"({"clips": [{"name": "a", "file": "a.wav", "seconds": "1", "music": false}]})",
         "seconds a string"},
        {R"({"clips": [{"name": "a", "file": "a.wav", "seconds": -1, "music": false}]})",
         "negative seconds"},
        {R"({"clips": [{"name": "a", "file": "a.wav", "seconds": 1}]})", "no music flag"},
        {R"({"clips": [{"name": "b", "file": "b.wav", "seconds": 1, "music": false},
                       {"name": "b", "file": "c.wav", "seconds": 1, "music": false}]})",
         "name twice"},
    };
    for (const auto& [text, what] : cases) {
        SCOPED_TRACE(what);
        std::string path = writeManifest(text);
        // A fresh library and file list for each case keep one case's clips from showing up in the
        // next.
        rt::AudioLibrary library;
        rt::AudioFiles files;
        rt::LogCapture log;

        EXPECT_FALSE(rt::loadAudioManifest(path, library, files));

        // This one asserts, since the next check reads the first line and needs it to exist.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_TRUE(files.empty());
        EXPECT_EQ(library.find("a"), nullptr);
        // In the repeated-name case the first entry is valid by itself, so finding no b shows that
        // a list is taken whole or not at all.
        EXPECT_EQ(library.find("b"), nullptr);
    }

    // A file that cannot be opened fails in the same way as a damaged one. After it, find would
    // give null for click, while get must still give a clip.
    rt::AudioLibrary library;
    rt::AudioFiles files;
    rt::LogCapture log;
    EXPECT_FALSE(rt::loadAudioManifest("/nonexistent/audio.json", library, files));
    EXPECT_EQ(log.lines().size(), 1u);
    // The game still asks for its sounds by name and gets silent stand-ins.
    EXPECT_NE(library.get("click"), nullptr);
}
