#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Synth.h"

namespace sfxgen {

// 16-bit mono PCM at SAMPLE_RATE: the whole file, header included. Samples are
// clamped to [-1, 1] and rounded.
std::vector<uint8_t> EncodeWav(const Samples& samples);
// Writes the file; false with `error` set when it cannot.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace sfxgen
