// orchard-atlas: packs rasterised pictures into atlas pages and writes their manifest.
//
//   orchard-atlas --out-dir DIR [--name atlas] [--pixels-per-unit 256] [--max-page 2048]
//                 [--padding 2] [--bleed 4] [--jpeg-quality 92] PICTURE.png...
//
// Writes DIR/NAME-0.png, DIR/NAME-1.png, ... and DIR/NAME.json. A sprite is named after its
// file's stem. Pages whose bytes did not change are left untouched; pages left over from an
// earlier, larger atlas are removed; the manifest is written last (through a temporary file),
// so it never names pages that are not there. Same inputs, byte-identical outputs.
#include "AtlasPacker.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stb_image.h>
#include <stb_image_write.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Args {
    fs::path outDir;
    std::string name = "atlas";
    int pixelsPerUnit = 256;
    int maxPage = 2048;
    int padding = 2;
    int bleed = 4;
    int jpegQuality = 92; // of the opaque pages, 1-100
    std::vector<fs::path> pictures;
};

// Ends the process with status 2, so callers need no return value after it. Failures during
// packing end with 1 instead.
[[noreturn]] void usage(const std::string& problem) {
    std::cerr
        << "orchard-atlas: " << problem << "\n"
        << "usage: orchard-atlas --out-dir DIR [--name atlas] [--pixels-per-unit 256]\n"
        << "                     [--max-page 2048] [--padding 2] [--bleed 4] [--jpeg-quality 92]\n"
        << "                     PICTURE.png...\n";
    std::exit(2);
}

// The whole text must be a number: "12px" stops at the p and is refused, as are a leading plus
// sign, a negative value and one too large for int. Zero passes, so options that need more are
// checked elsewhere.
int toInt(const std::string& option, const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        usage(option + " needs a whole number, not '" + text + "'");
    }
    return value;
}

Args parseArgs(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the following word, whatever it looks like, and moves i past it so that the loop
        // does not read it again as a picture.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--out-dir") {
            args.outDir = value();
        } else if (arg == "--name") {
            args.name = value();
        } else if (arg == "--pixels-per-unit") {
            args.pixelsPerUnit = toInt(arg, value());
        } else if (arg == "--max-page") {
            args.maxPage = toInt(arg, value());
        } else if (arg == "--padding") {
            args.padding = toInt(arg, value());
        } else if (arg == "--bleed") {
            args.bleed = toInt(arg, value());
        } else if (arg == "--jpeg-quality") {
            args.jpegQuality = toInt(arg, value());
        } else if (arg.starts_with("--")) {
            // Only words with two dashes count as options; anything else is taken as a picture
            // path.
            usage("unknown option " + arg);
        } else {
            args.pictures.emplace_back(arg);
        }
    }
    if (args.outDir.empty()) {
        usage("--out-dir is required");
    }
    // Zero would become a divisor when the manifest works out sprite sizes.
    if (args.pixelsPerUnit <= 0) {
        usage("--pixels-per-unit must be positive");
    }
    if (args.jpegQuality < 1 || args.jpegQuality > 100) {
        usage("--jpeg-quality must be 1 to 100");
    }
    return args;
}

// "backdrop@0.75.png" is the sprite "backdrop" rasterised at 0.75 of the usual pixel density.
std::pair<std::string, double> spriteName(const fs::path& file) {
    const std::string stem = file.stem().string();
    // The last @ counts, so a name may contain others. stem() strips only the final extension,
    // which leaves the decimal point of a density such as 0.75 in place.
    const auto at = stem.rfind('@');
    if (at == std::string::npos) {
        return {stem, 1.0};
    }
    // atof returns 0 for text that is not a number, so the test below catches that along with zero
    // and negative densities.
    const double density = std::atof(stem.c_str() + at + 1);
    if (density <= 0.0) {
        throw std::runtime_error("bad density in " + file.string());
    }
    return {stem.substr(0, at), density};
}

atlas::Image loadPicture(const fs::path& file) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is the layout atlas::Image expects;
    // channels receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        throw std::runtime_error("cannot read " + file.string() + ": " + stbi_failure_reason());
    }
    atlas::Image image;
    image.width = w;
    image.height = h;
    // The pixels are copied so that stb's buffer can be freed here and the image owns its data.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

std::string encodePng(const atlas::Image& image) {
    // The strongest deflate: packing runs once per art change, and every byte ships.
    stbi_write_png_compression_level = 9;
    std::string bytes;
    // The writer may deliver its output in several pieces, so each is appended to the string
    // passed as context. Having no captures lets the lambda convert to the plain function pointer
    // that stb takes.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        throw std::runtime_error("cannot encode a page as PNG");
    }
    return bytes;
}

// Opaque pages (backdrops) are written as JPEG: a fifth of the bytes and a third of the decode
// time of the same PNG, and nothing is lost that a soft painted backdrop would show.
bool opaque(const atlas::Image& image) {
    // Alpha is every fourth byte, starting at index 3; one value below 255 is enough to keep the
    // page a PNG.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

std::string encodeJpeg(const atlas::Image& image, int quality) {
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // Pixels go in with four channels, but JPEG stores no alpha. That loses nothing as long as
    // only pages that pass opaque() come here.
    if (!stbi_write_jpg_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(),
                                quality)) {
        throw std::runtime_error("cannot encode a page as JPEG");
    }
    return bytes;
}

// A file that cannot be opened counts as different, so a page that does not exist yet gets
// written.
bool sameContents(const fs::path& file, const std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    // The temporary file sits beside its target, so the rename stays within one file system and
    // readers see either the old contents or the complete new ones.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk shows up in the check below
        // rather than going unnoticed in the destructor.
        out.close();
        if (!out) {
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    fs::rename(temp, file);
}

int run(const Args& args) {
    std::vector<atlas::PackInput> inputs;
    std::vector<atlas::Image> pictures;
    std::vector<double> densities;
    for (const fs::path& file : args.pictures) {
        atlas::Image image = loadPicture(file);
        // Runs before the picture is placed, so that edge pixels repeated into the padding already
        // have their colour.
        atlas::bleedColourIntoTransparency(image, args.bleed);
        const auto [name, density] = spriteName(file);
        // Backdrops keep a page of their own: an opaque page is stored as a JPEG.
        inputs.push_back({name, image.width, image.height, density != 1.0});
        // inputs, densities and pictures grow together, and one index refers to the same file in
        // all three; pack keeps that order in its placements.
        densities.push_back(density);
        pictures.push_back(std::move(image));
    }

    const atlas::PackResult packed = atlas::pack(inputs, {args.maxPage, args.padding});

    std::vector<atlas::Image> pages;
    for (const atlas::PageSize& size : packed.pages) {
        // New pages are all zero, so whatever no picture covers stays transparent.
        pages.emplace_back(size.width, size.height);
    }
    std::vector<atlas::ManifestSprite> sprites;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const atlas::Placement& at = packed.placements[i];
        // A page of its own is exactly as large as its picture, so any extrusion would make
        // blitExtruded throw.
        const bool own = packed.pages[static_cast<std::size_t>(at.page)].ownPage;
        atlas::blitExtruded(pages[static_cast<std::size_t>(at.page)], pictures[i], at.x, at.y,
                            own ? 0 : args.padding);
        sprites.push_back(
            {inputs[i].name, at.page, at.x, at.y, inputs[i].width, inputs[i].height, densities[i]});
    }

    fs::create_directories(args.outDir);
    std::vector<atlas::ManifestPage> manifestPages;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The format follows the finished pixels, not the reason for the page: a backdrop with one
        // translucent pixel becomes a PNG, and a shared page without any becomes a JPEG.
        const bool jpeg = opaque(pages[i]);
        const std::string fileName = args.name + "-" + std::to_string(i) + (jpeg ? ".jpg" : ".png");
        const std::string bytes =
            jpeg ? encodeJpeg(pages[i], args.jpegQuality) : encodePng(pages[i]);
        const fs::path file = args.outDir / fileName;
        // Skipping identical pages keeps their modification times, so build steps that depend on
        // them need not run again.
        if (!sameContents(file, bytes)) {
            writeFile(file, bytes);
        }
        manifestPages.push_back({fileName, pages[i].width, pages[i].height});
    }

    // Pages of an earlier atlas: NAME-<number>.png or .jpg that this atlas did not write.
    const std::string prefix = args.name + "-";
    for (const auto& entry : fs::directory_iterator(args.outDir)) {
        const std::string fileName = entry.path().filename().string();
        if (!fileName.starts_with(prefix) ||
            !(fileName.ends_with(".png") || fileName.ends_with(".jpg"))) {
            continue;
        }
        // The whole file name is compared, so when page 0 changes from PNG to JPEG the old
        // atlas-0.png is removed even though its number is still in use.
        const bool written =
            std::any_of(manifestPages.begin(), manifestPages.end(),
                        [&](const atlas::ManifestPage& p) { return p.file == fileName; });
        if (written) {
            continue;
        }
        // Cuts off the prefix and the four characters of the extension, which leaves "12" of
        // "atlas-12.png".
        const std::string digits =
            fileName.substr(prefix.size(), fileName.size() - prefix.size() - 4);
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        (void)index;
        // Only a name whose middle part is entirely a number is deleted; a file such as
        // atlas-old.png stays.
        if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
            fs::remove(entry.path());
        }
    }

    // Always rewritten: the manifest is the build's record that the atlas is up to date.
    writeFile(args.outDir / (args.name + ".json"),
              atlas::manifestJson(manifestPages, sprites, args.pixelsPerUnit, args.padding));

    std::cout << "orchard-atlas: " << sprites.size() << " sprites on " << pages.size()
              << (pages.size() == 1 ? " page" : " pages");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::cout << (i == 0 ? " (" : ", ") << pages[i].width << "x" << pages[i].height;
    }
    // The bracket was opened only if there was a page, so it is closed only then.
    std::cout << (pages.empty() ? "\n" : ")\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Outside the try block because bad arguments end the process in usage() and do not throw.
    const Args args = parseArgs(argc, argv);
    try {
        return run(args);
    } catch (const std::exception& e) {
        // Unreadable pictures, duplicate names and failed writes all arrive here as exceptions and
        // become one message and exit status 1.
        std::cerr << "orchard-atlas: " << e.what() << "\n";
        return 1;
    }
}
