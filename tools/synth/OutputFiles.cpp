/*
 * Builds a complete file in memory and hands the bytes to writeAtomically(), which both writers
 * share; readText() is the matching way in. WAV fields go through put16() and put32(), which emit
 * the low byte first as the format requires, whatever the byte order of the machine.
 */
#include "OutputFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace synth {

namespace {

void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

void writeAtomically(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the test below also sees an error that shows up only
        // then, such as a full disk.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            throw std::runtime_error(path + ": cannot be written");
        }
    }
    std::error_code ec;
    // The error_code form doesn't throw, which leaves room to delete the temporary file first.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw std::runtime_error(path + ": cannot be written (" + ec.message() + ")");
    }
}

} // namespace

void writeWav(const std::string& path, const Audio& audio) {
    // Two bytes for each sample: 2000 samples give 4000 data bytes and a RIFF size of 4036, which
    // leaves out the first 8 of the 44 header bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    const uint16_t channels = static_cast<uint16_t>(audio.channels);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * channels * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : audio.samples) {
        put16(out, static_cast<uint16_t>(s));
    }
    writeAtomically(path, out);
}

void writeText(const std::string& path, const std::string& text) {
    writeAtomically(path, text);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace synth
