/*
 * Turns RGB pixels into PNG bytes and back. Encoding filters each row, deflates the rows together
 * and wraps them in checksummed chunks; decoding walks the chunks, joins the compressed data,
 * inflates it, undoes the filters in place and converts the pixels to RGB. Both directions share
 * one predictor, so a change to it must keep them exact inverses. Failures are reported through
 * the caller's string.
 */
#include "frontend/Png.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace frontend {
namespace {

constexpr std::array<uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint64_t MAX_PIXELS = 1ull << 28;  // far above any screen; keeps a hostile header from a huge allocation
constexpr uint8_t COLOR_GREY = 0, COLOR_RGB = 2, COLOR_GREY_ALPHA = 4, COLOR_RGBA = 6;

// PNG stores its integers most significant byte first, whatever the machine's own order.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t GetU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The length counts the data alone, while the checksum covers type and data but not the length. An
// empty chunk therefore still takes 12 bytes.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<uint32_t>(crc));
}

// Picks the neighbour closest to a + b - c, ties going to left, then above. For a = 10, b = 20, c
// = 15 the estimate is 15, so c wins.
int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Predictor of filter `type` for byte i of a row, given the row above (zeros for the first).
uint8_t Predict(int type, const uint8_t* row, const uint8_t* above, size_t i, size_t bpp) {
    // Left neighbours lie a whole pixel back, so red is predicted from red; before the first pixel
    // they count as zero.
    int a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
    switch (type) {
        case 1: return static_cast<uint8_t>(a);
        case 2: return static_cast<uint8_t>(b);
        case 3: return static_cast<uint8_t>((a + b) / 2);
        case 4: return static_cast<uint8_t>(Paeth(a, b, c));
        default: return 0;
    }
}

// Each row gets the filter with the smallest sum of signed residues, the usual cheap choice.
std::vector<uint8_t> FilterRows(const RgbImage& image) {
    const size_t stride = static_cast<size_t>(image.width) * 3;
    std::vector<uint8_t> zero(stride, 0), out, best, trial(stride);
    out.reserve((stride + 1) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; y++) {
        const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * stride;
        const uint8_t* above = y > 0 ? row - stride : zero.data();
        long bestCost = -1;
        int bestType = 0;
        for (int type = 0; type <= 4; type++) {
            long cost = 0;
            for (size_t i = 0; i < stride; i++) {
                // Prediction reads the original bytes, which are what the decoder has restored by
                // the time it reaches this one. The subtraction wraps modulo 256 and the decoder's
                // addition wraps back.
                trial[i] = static_cast<uint8_t>(row[i] - Predict(type, row, above, i, 3));
                // Read as signed, a residue of 254 is -2 and costs 2, so small steps down are as
                // cheap as small steps up.
                cost += std::abs(static_cast<int8_t>(trial[i]));
            }
            // A negative cost means nothing has been tried yet; on a tie the lower filter number
            // stays.
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestType = type;
                best = trial;
            }
        }
        out.push_back(static_cast<uint8_t>(bestType));
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

// Lets a failing decode step set its reason and return in one statement.
std::nullopt_t Fail(std::string& error, const char* why) {
    error = why;
    return std::nullopt;
}

bool Reject(std::string& error, const char* why) {
    error = why;
    return false;
}

struct Header {
    uint32_t width = 0, height = 0;
    uint8_t colorType = 0;
    // Also bytes per pixel, as only 8-bit depth is accepted.
    size_t channels = 0;
};

bool ReadHeader(const uint8_t* data, uint32_t length, Header& h, std::string& error) {
    if (length != 13) return Reject(error, "IHDR has the wrong length");
    h.width = GetU32(data);
    h.height = GetU32(data + 4);
    uint8_t depth = data[8];
    h.colorType = data[9];
    // Multiplied in 64 bits, since 65536 × 65536 would wrap to 0 in 32 and slip under the limit.
    if (h.width == 0 || h.height == 0 || uint64_t{h.width} * h.height > MAX_PIXELS)
        return Reject(error, "bad image size");
    if (depth != 8) return Reject(error, "only 8-bit channels are read");
    switch (h.colorType) {
        case COLOR_GREY: h.channels = 1; break;
        case COLOR_RGB: h.channels = 3; break;
        case COLOR_GREY_ALPHA: h.channels = 2; break;
        case COLOR_RGBA: h.channels = 4; break;
        default: return Reject(error, "unsupported colour type");
    }
    if (data[10] != 0 || data[11] != 0) return Reject(error, "unknown compression or filter method");
    if (data[12] != 0) return Reject(error, "interlaced images are not read");
    return true;
}

// Restores the rows in place, top down and left to right; the order matters because each
// prediction reads bytes already restored.
bool Unfilter(std::vector<uint8_t>& raw, const Header& h, std::string& error) {
    const size_t stride = h.width * h.channels;
    std::vector<uint8_t> zero(stride, 0);
    for (size_t y = 0; y < h.height; y++) {
        uint8_t* line = raw.data() + y * (stride + 1);
        uint8_t type = line[0];
        if (type > 4) return Reject(error, "bad row filter");
        uint8_t* row = line + 1;
        // The step back is stride + 1 because a filter byte sits in front of every row.
        const uint8_t* above = y > 0 ? row - (stride + 1) : zero.data();
        for (size_t i = 0; i < stride; i++)
            row[i] = static_cast<uint8_t>(row[i] + Predict(type, row, above, i, h.channels));
    }
    return true;
}

// Grey is repeated into all three channels; alpha is discarded, not blended.
RgbImage ToRgb(const std::vector<uint8_t>& raw, const Header& h) {
    RgbImage image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    image.pixels.resize(static_cast<size_t>(h.width) * h.height * 3);
    const size_t stride = h.width * h.channels;
    for (size_t y = 0; y < h.height; y++)
        for (size_t x = 0; x < h.width; x++) {
            const uint8_t* p = raw.data() + y * (stride + 1) + 1 + x * h.channels;
            uint8_t* q = image.pixels.data() + (y * h.width + x) * 3;
            bool grey = h.colorType == COLOR_GREY || h.colorType == COLOR_GREY_ALPHA;
            q[0] = p[0];
            q[1] = grey ? p[0] : p[1];
            q[2] = grey ? p[0] : p[2];
        }
    return image;
}

}  // namespace

// Gives an empty vector when a side is not positive or the pixel count does not match the size;
// Write relies on that to report an error.
std::vector<uint8_t> Png::Encode(const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        return {};
    std::vector<uint8_t> out(SIGNATURE.begin(), SIGNATURE.end());
    std::vector<uint8_t> ihdr;
    PutU32(ihdr, static_cast<uint32_t>(image.width));
    PutU32(ihdr, static_cast<uint32_t>(image.height));
    // Bit depth and colour type, then compression, filter and interlace methods, all zero as
    // ReadHeader requires.
    ihdr.insert(ihdr.end(), {8, COLOR_RGB, 0, 0, 0});
    PutChunk(out, "IHDR", ihdr);
    std::vector<uint8_t> filtered = FilterRows(image);
    // Starts as the worst-case length for the buffer; compress2 replaces it with the length used,
    // to which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_COMPRESSION);
    packed.resize(size);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

std::optional<RgbImage> Png::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    // The size is tested first because the comparison reads eight bytes.
    if (bytes.size() < SIGNATURE.size() || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), bytes.begin()))
        return Fail(error, "not a PNG file");
    Header header;
    bool haveHeader = false, ended = false;
    std::vector<uint8_t> packed;
    size_t at = SIGNATURE.size();
    while (!ended) {
        // Length, type and checksum take four bytes each. The position never passes the end, so
        // the subtraction cannot wrap.
        if (bytes.size() - at < 12) return Fail(error, "file ends inside a chunk");
        const uint32_t length = GetU32(&bytes[at]);
        // Must come before the checksum, which reads the data and the four bytes after it.
        if (length > bytes.size() - at - 12) return Fail(error, "chunk runs past the end of the file");
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = type + 4;
        if (crc32(0, type, length + 4) != GetU32(data + length)) return Fail(error, "chunk checksum mismatch");
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (!ReadHeader(data, length, header, error)) return std::nullopt;
            haveHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // An image may be split over several IDAT chunks that form a single zlib stream, so
            // they are joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        // Chunks of other types are stepped over too, once their checksum has matched.
        at += 12 + length;
    }
    if (!haveHeader) return Fail(error, "no IHDR chunk");
    // One filter byte is added per row: a 2 × 3 RGB image needs (2 × 3 + 1) × 3 = 21 bytes.
    const size_t expected = (header.width * header.channels + 1) * header.height;
    std::vector<uint8_t> raw(expected);
    uLongf rawSize = static_cast<uLongf>(expected);
    // Data too long for the buffer makes uncompress fail; data too short still succeeds, so the
    // size is compared as well.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != expected)
        return Fail(error, "image data is damaged");
    if (!Unfilter(raw, header, error)) return std::nullopt;
    return ToRgb(raw, header);
}

bool Png::Write(const std::filesystem::path& path, const RgbImage& image, std::string& error) {
    // Encoding comes before opening, so an unusable image does not truncate an existing file.
    std::vector<uint8_t> bytes = Encode(image);
    if (bytes.empty()) return Reject(error, "the image has no pixels to write");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then is still caught by the check
    // below.
    if (file) file.close();
    if (!file) {
        error = "cannot write '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<RgbImage> Png::Read(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read '" + path.string() + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Decode(bytes, error);
}

}  // namespace frontend
