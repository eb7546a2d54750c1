// orchard-contactsheet: every picture of the asset list on one labelled sheet, drawn by the
// game's own software renderer at its in-game size, plus a greyscale copy.
//
//   orchard-contactsheet ASSET_DIR SHEET.png GREY.png
//
// Pictures the atlas lacks get an empty cell marked "missing"; that is not an error.
#include "Greyscale.h"
#include "SheetLayout.h"
#include "SheetScene.h"
#include "headless/HeadlessRunner.h"
#include "runtime/AssetFiles.h"
#include "scenes/AssetList.h"
#include "sdl/FrameCapture.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kDesignPixelsPerUnit = 128.0f;
constexpr int kLabelPixels = 16; // SheetScene draws the names in Quicksand Bold at this size

std::vector<contactsheet::Group> collect(rt::SpriteLibrary& sprites, int& missing) {
    std::vector<contactsheet::Group> groups;
    for (const assets::PictureGroup& g : assets::pictureGroups()) {
        contactsheet::Group group{std::string(g.title) + "  -  assets/art/" + std::string(g.folder),
                                  {}};
        for (assets::Name name : g.names) {
            const rt::Sprite* s = sprites.find(name);
            missing += s == nullptr;
            group.entries.push_back(
                {std::string(name), s != nullptr, s ? s->size * kDesignPixelsPerUnit : rt::Vec2{}});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Measured with the label's own font; a rough width per letter when it is not there.
contactsheet::Sheet layOut(const std::vector<contactsheet::Group>& groups,
                           const fs::path& assetDir) {
    if (!TTF_WasInit()) {
        TTF_Init();
    }
    const std::string fontFile = (assetDir / "fonts" / "Quicksand-Bold.ttf").string();
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), kLabelPixels);
    const auto width = [font](const std::string& text) {
        int w = 0;
        int h = 0;
        if (font && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) {
            return static_cast<float>(w);
        }
        return 0.6f * kLabelPixels * static_cast<float>(text.size());
    };
    contactsheet::Sheet sheet = contactsheet::layOut(groups, width, {});
    if (font) {
        TTF_CloseFont(font);
    }
    return sheet;
}

bool savePng(SDL_Surface* surface, const std::string& file) {
    if (!surface || IMG_SavePNG(surface, file.c_str()) != 0) {
        std::cerr << "orchard-contactsheet: " << file << " was not saved: " << SDL_GetError()
                  << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: orchard-contactsheet ASSET_DIR SHEET.png GREY.png\n";
        return 2;
    }
    const fs::path assetDir = argv[1];
    const std::string sheetFile = argv[2];
    const std::string greyFile = argv[3];

    // The store is never saved; the path only has to be somewhere harmless.
    rt::HeadlessRunner run(
        {.engine = {.prefsFile = fs::path(sheetFile).parent_path() / "sheet-prefs.json"}});
    rt::loadAssetFiles(run.engine(), assetDir.string());
    rt::SpriteLibrary& sprites = run.engine().sprites();

    int missing = 0;
    const std::vector<contactsheet::Group> groups = collect(sprites, missing);
    const contactsheet::Sheet sheet = layOut(groups, assetDir);
    const rt::Sprite* backdrop = sprites.find(assets::kPlayBackdrop);
    if (!backdrop) {
        backdrop = sprites.find("backdrop");
    }

    const std::size_t total = sheet.cells.size();
    const std::string title = "Orchard Chain pictures: " + std::to_string(total - missing) +
                              " of " + std::to_string(total) + " drawn, " +
                              std::to_string(missing) + " missing";
    run.engine().screen().setSize(sheet.width, sheet.height);
    contactsheet::registerSheetScene(run.world(), sheet, backdrop, title);
    run.open(contactsheet::kSheetScene);
    run.step();

    rt::sdl::FrameCapture capture(run.engine(), assetDir.string());
    if (!capture.save(sheetFile)) {
        std::cerr << "orchard-contactsheet: " << sheetFile << " was not saved\n";
        return 1;
    }
    SDL_Surface* grey = contactsheet::greyCopy(capture.surface());
    const bool greySaved = savePng(grey, greyFile);
    SDL_FreeSurface(grey);
    if (!greySaved) {
        return 1;
    }
    std::cout << "contact sheet: " << sheetFile << " and " << greyFile << " (" << sheet.width
              << " x " << sheet.height << "), " << title << "\n";
    return 0;
}
