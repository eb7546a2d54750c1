// The asset list the tools check is the whole of AssetNames.h, and no name is there twice.
#include "scenes/AssetList.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Every string literal of the header outside comments, in order.
std::vector<std::string> literalsOfAssetNames() {
    std::ifstream in(std::string(ORCHARD_SOURCE_DIR) + "/src/content/scenes/AssetNames.h");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        // Without a comment find() gives npos, and substr then keeps the whole line.
        line = line.substr(0, line.find("//"));
        for (auto open = line.find('"'); open != std::string::npos; open = line.find('"', open)) {
            const auto close = line.find('"', open + 1);
            if (close == std::string::npos) {
                break;
            }
            // In x = "ab" the quotes are at 4 and 7, so 7 - 4 - 1 = 2 characters are taken.
            names.push_back(line.substr(open + 1, close - open - 1));
            // Resuming past the closing quote keeps it from being read as the opening quote of
            // another literal.
            open = close + 1;
        }
    }
    return names;
}

std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (const auto& kind : {assets::pictureNames(), assets::soundNames(), assets::fontNames()}) {
        names.insert(names.end(), kind.begin(), kind.end());
    }
    return names;
}

} // namespace

TEST(AssetList, ListsEveryNameOfAssetNamesOnce) {
    std::vector<std::string> header = literalsOfAssetNames();
    // An unopened file gives an empty list; stopping here avoids one misleading failure for every
    // listed name.
    ASSERT_GT(header.size(), 50u) << "AssetNames.h was not read";
    std::vector<std::string> list = listed();
    // set_difference needs both ranges sorted.
    std::sort(header.begin(), header.end());
    std::sort(list.begin(), list.end());
    std::vector<std::string> onlyInHeader;
    std::vector<std::string> onlyInList;
    // Repeats count: a name twice in the header and once in the list is left over once here, so a
    // differing number of occurrences fails as well as a missing name.
    std::set_difference(header.begin(), header.end(), list.begin(), list.end(),
                        std::back_inserter(onlyInHeader));
    std::set_difference(list.begin(), list.end(), header.begin(), header.end(),
                        std::back_inserter(onlyInList));
    for (const auto& n : onlyInHeader) {
        ADD_FAILURE() << "'" << n << "' is in AssetNames.h but not in AssetList.cpp";
    }
    for (const auto& n : onlyInList) {
        ADD_FAILURE() << "'" << n
                      << "' is in AssetList.cpp but not (or not as often) in AssetNames.h";
    }
}

TEST(AssetList, NoNameIsGivenTwice) {
    std::vector<std::string> header = literalsOfAssetNames();
    std::sort(header.begin(), header.end());
    // Sorting has put equal names side by side. The search resumes one element on, so a name given
    // three times is reported twice.
    for (auto it = std::adjacent_find(header.begin(), header.end()); it != header.end();
         it = std::adjacent_find(it + 1, header.end())) {
        ADD_FAILURE() << "'" << *it << "' is named twice in AssetNames.h";
    }
}
