// Progress carried between two players' stores by the real program: --export writes a file and
// prints its code, --import shows what would change and writes only when told yes, and a bad
// file or code is refused with one line and leaves the store's bytes as they were.
#include "RunGame.h"
#include "TempDir.h"
#include "runtime/PreferenceStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::readAll;
using testing_support::runGame;
using testing_support::RunOptions;
using testing_support::TempDir;

// Gives each test its own folder with two stores in it. `dir` has to be declared before the two
// paths, which are built from it.
class ProgressTransfer : public ::testing::Test {
protected:
    TempDir dir{"orchard-progress"};
    const std::string phone = dir.file("phone.json");
    const std::string laptop = dir.file("laptop.json");

    void SetUp() override {
        // Two stores a few frames of play made; the phone's then won levels 1 and 2.
        for (const std::string& store : {phone, laptop}) {
            ASSERT_EQ(runGame(dir, {"--prefs", store, "--level", "1", "--frames", "3"}).status, 0);
        }
        // The wins are written straight into the store file, and nothing reaches it until save().
        // Winning a level also opens the next, so level 2 brings Locked3 with it. The laptop's
        // store is left as the program made it.
        rt::PreferenceStore won(phone);
        won.setInt("Stars1", 3);
        won.setInt("HightScore1", 4520);
        won.setString("Locked2", "1");
        won.setInt("Stars2", 1);
        won.setInt("HightScore2", 1700);
        won.setString("Locked3", "1");
        ASSERT_TRUE(won.save());
    }

    // `input` is what the program reads when it asks its question. The default is empty, for runs
    // that should not ask.
    testing_support::Ran run(std::vector<std::string> args, const char* input = "") {
        return runGame(dir, std::move(args), RunOptions{.log = false, .input = input});
    }
};

TEST_F(ProgressTransfer, AnExportIsBroughtInOnlyOnceThePlayerSaysYes) {
    const std::string file = dir.file("progress.txt");
    const auto exported = run({"--prefs", phone, "--export", file});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The first line of the file is a heading, so the code starts after the first line break. Its
    // last character is left out of the comparison below, so a closing line break need not match
    // the printed text.
    const std::string code = readAll(file).substr(readAll(file).find('\n') + 1);
    EXPECT_NE(exported.out.find("its code: " + code.substr(0, code.size() - 1)), std::string::npos);

    const std::string before = readAll(laptop);
    const auto declined = run({"--prefs", laptop, "--import", file}, "n\n");
    EXPECT_EQ(declined.status, 1);
    // Level 1 is not listed as opened because it was open on the laptop already, and level 3 is
    // opened without having been won. The answer is not echoed, so the reply follows the question
    // on the same line.
    EXPECT_NE(declined.out.find("  level 1: 3 stars (was 0), best 4520 (was 0)\n"
                                "  level 2: opened, 1 star (was 0), best 1700 (was 0)\n"
                                "  level 3: opened\n"
                                "Write these changes? [y/N] Nothing changed."),
              std::string::npos)
        << declined.out;
    EXPECT_EQ(readAll(laptop), before);

    const auto agreed = run({"--prefs", laptop, "--import", file}, "y\n");
    EXPECT_EQ(agreed.status, 0) << agreed.err;
    // The three are levels 1 and 2, with their results, and level 3, which was only opened.
    EXPECT_NE(agreed.out.find("Done: 3 level(s) changed."), std::string::npos);
    // A new store read from the file shows what was really written. Locked4 stays "0", since the
    // phone had not opened that level.
    const rt::PreferenceStore merged(laptop);
    EXPECT_EQ(merged.getInt("Stars1"), 3);
    EXPECT_EQ(merged.getInt("HightScore2"), 1700);
    EXPECT_EQ(merged.getString("Locked3"), "1");
    EXPECT_EQ(merged.getString("Locked4"), "0");

    // The code alone does the same, and --yes asks nothing; brought in twice it changes nothing.
    const auto again = run({"--prefs", laptop, "--import-code", code, "--yes"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("nothing would change"), std::string::npos);
}

TEST_F(ProgressTransfer, ABadFileOrCodeIsRefusedAndChangesNothing) {
    const std::string good = dir.file("good.txt");
    ASSERT_EQ(run({"--prefs", phone, "--export", good}).status, 0);
    const std::string text = readAll(good);
    // The stream is a temporary, closed at the end of its statement, so the bytes are on disk
    // before the program runs. Returning the path lets the case list create its files in place.
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return dir.file(name);
    };
    fs::create_directory(dir.file("folder"));
    // Changes one character near the end to a different one, 'A' to 'B' or anything else to 'A'.
    // The length and heading stay right, so the damage has to be found in the code itself.
    std::string flipped = text;
    flipped[text.size() - 3] = flipped[text.size() - 3] == 'A' ? 'B' : 'A';
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // Each case pairs its arguments with a piece of the expected message. The huge file starts
    // with a good export and adds 70000 spaces, so its size is the reason for refusal and not its
    // content.
    const std::vector<Case> cases = {
        {{"--import", write("empty.txt", "")}, "it is empty"},
        {{"--import", write("cut.txt", text.substr(0, text.size() - 5))}, "damaged or incomplete"},
        {{"--import", write("flipped.txt", flipped)}, "damaged or incomplete"},
        {{"--import", write("newer.txt", "Orchard Chain progress\nOC9-ABCDE-FGHJK\n")},
         "version 9 of the progress code"},
        {{"--import", write("foreign.json", R"({"Stars1": 3})")}, "not an Orchard Chain"},
        {{"--import", write("huge.txt", text + std::string(70000, ' '))}, "far larger"},
        {{"--import", dir.file("folder")}, "a folder"},
        {{"--import", dir.file("missing.txt")}, "it does not exist"},
        {{"--import-code", "OC1-0000"}, "damaged or incomplete"},
    };
    const std::string before = readAll(laptop);
    for (const Case& c : cases) {
        // With --yes there is no question to stop a write, so an unchanged store shows that the
        // refusal itself prevented it. One laptop store serves all cases because its bytes are
        // compared after each.
        std::vector<std::string> args = {"--prefs", laptop, "--yes"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto refused = run(args);
        EXPECT_EQ(refused.status, 1) << c.args.back();
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << c.args.back() << refused.err;
        EXPECT_NE(refused.err.find("; nothing changed"), std::string::npos) << c.args.back();
        EXPECT_EQ(readAll(laptop), before) << c.args.back();
    }
}

TEST_F(ProgressTransfer, AnExportNeverReplacesAFileTheGameDidNotWrite) {
    const std::string notes = dir.file("notes.txt");
    std::ofstream(notes) << "my own notes\n";
    const auto refused = run({"--prefs", phone, "--export", notes});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("not a progress export is there; it is left as it is"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(readAll(notes), "my own notes\n");
    // A folder given as the target is refused as well.
    EXPECT_EQ(run({"--prefs", phone, "--export", dir.path()}).status, 1);

    // An earlier export is replaced whole, and the store is only read.
    const std::string file = dir.file("progress.txt");
    const std::string store = readAll(phone);
    // The laptop's export comes first so that the phone's has an earlier one to replace.
    ASSERT_EQ(run({"--prefs", laptop, "--export", file}).status, 0);
    ASSERT_EQ(run({"--prefs", phone, "--export", file}).status, 0);
    EXPECT_EQ(readAll(phone), store);
    EXPECT_NE(readAll(file), "");
    // Looks through the whole folder for a leftover with .partial in its name, which a finished
    // export must not leave behind.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos);
    }
}

} // namespace
