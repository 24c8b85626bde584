/*
 * Turns the bytes of a WAV file into samples, or into a text naming the first check that failed.
 * ReadBytes() loads the bytes, and Parse() goes through the whole header before it decodes a
 * sample, so a file with a problem has no samples. Header fields read before the failure stay set.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads back the canonical 44-byte-header PCM WAV the generator writes, checking
// every field on the way, so a test can say what is wrong with a file.
struct WavFile {
    std::string problem;  // empty when the file is a valid 16-bit mono 44.1 kHz WAV
    uint32_t rate = 0;
    uint16_t channels = 0, bits = 0;
    std::vector<int16_t> samples;

    float Seconds() const { return rate ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0; }

    static WavFile Parse(const std::vector<uint8_t>& bytes) {
        WavFile wav;
        auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                         static_cast<uint32_t>(bytes[at + 3]) << 24);
        };
        auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
        auto tag = [&](size_t at) {
            return std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
        };
        // Has to come first: the readers above index without a bounds check, and the last header
        // field ends at byte 44.
        if (bytes.size() < 44) return wav.Fail("shorter than a header");
        if (tag(0) != "RIFF" || tag(8) != "WAVE" || tag(12) != "fmt " || tag(36) != "data")
            return wav.Fail("bad chunk tags");
        // The RIFF size leaves out its own tag and size field: two samples make a 48-byte file
        // that stores 40.
        if (u32(4) != bytes.size() - 8) return wav.Fail("RIFF size does not match the file");
        if (u32(16) != 16 || u16(20) != 1) return wav.Fail("not a plain PCM format chunk");
        wav.channels = u16(22);
        wav.rate = u32(24);
        wav.bits = u16(34);
        if (wav.channels != 1 || wav.rate != 44100 || wav.bits != 16) return wav.Fail("not 16-bit mono 44.1 kHz");
        if (u32(28) != 88200 || u16(32) != 2) return wav.Fail("byte rate or block align wrong");
        if (u32(40) != bytes.size() - 44) return wav.Fail("data size does not match the file");
        // The cast restores the sign: bytes 00 C0 read as 49152 and become -16384.
        for (size_t at = 44; at + 1 < bytes.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(u16(at)));
        return wav;
    }

    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
        // A file that cannot be opened gives no bytes, which Parse() reports as shorter than a
        // header.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    WavFile Fail(std::string why) {
        problem = std::move(why);
        return *this;
    }
};
