/*
 * Turns float samples into a complete WAV file in memory and writes such bytes to disk. EncodeWav
 * puts down the 44-byte header field by field, then the quantized samples, all through Put so the
 * byte order is fixed. The header sizes come from the sample count beforehand, so nothing needs
 * patching afterwards.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace sfxgen {
namespace {
constexpr uint16_t BITS = 16;
constexpr uint16_t CHANNELS = 1;
constexpr uint32_t HEADER_BYTES = 44;

// WAV is little-endian whatever the host is.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(tag[i]));
}

int16_t Quantize(float v) {
    // NaN would pass through clamp and has no integer value to round to, so non-finite samples
    // become silence.
    float clamped = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const Samples& samples) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out;
    out.reserve(HEADER_BYTES + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 100 samples make 200 data bytes and
    // store 236.
    Put(out, HEADER_BYTES - 8 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, CHANNELS, 2);
    Put(out, SAMPLE_RATE, 4);
    Put(out, SAMPLE_RATE * CHANNELS * BITS / 8, 4);
    Put(out, CHANNELS * BITS / 8, 2);
    Put(out, BITS, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (float v : samples) Put(out, static_cast<uint16_t>(Quantize(v)), 2);
    return out;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace sfxgen
