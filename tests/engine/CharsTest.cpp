// The web's standard library lacks floating to_chars/from_chars; the game's
// numbers go through our portable forms there, so they must give exactly the
// text (and values) the native library gives.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/Chars.h"

namespace {

// The reference text: std::to_chars without a format or precision gives the shortest text that
// reads back as the same value. A failure becomes "<error>", so it shows up in the comparison as
// text.
template <class F>
std::string Native(F value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "<error>";
}

template <class F>
std::string Portable(F value) {
    char buffer[64];
    auto [end, ec] = engine::portable::FormatFloat(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "<error>";
}

// Copies the bytes with memcpy, since reading them through a cast pointer would be undefined
// behaviour. A 4-byte F takes only the low 32 bits of the argument.
template <class F>
F FromBits(uint64_t bits) {
    if constexpr (sizeof(F) == 4) {
        uint32_t b = static_cast<uint32_t>(bits);
        F f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    } else {
        F f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
}

TEST(PortableChars, FormatsAsTheLibraryDoes) {
    // Covers both signs of zero, sizes around the switch between plain and exponent notation, the
    // smallest subnormal and the largest finite double, and both infinities.
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.5,
                            0.1,
                            0.0001,
                            0.001,
                            100000.0,
                            123456.0,
                            1234567.0,
                            1e20,
                            1e21,
                            1e-7,
                            2.5e-5,
                            1.0 / 3.0,
                            60.0,
                            0.0166667,
                            123.456,
                            5e-324,
                            1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double d : cases) {
        EXPECT_EQ(Portable(d), Native(d)) << d;
        // The shortest text depends on the type: 0.1f must print as "0.1", while the same value
        // widened to double would need many more digits.
        EXPECT_EQ(Portable(static_cast<float>(d)), Native(static_cast<float>(d))) << d;
    }
}

TEST(PortableChars, FormatsRandomBitPatternsAsTheLibraryDoes) {
    // The fixed seed repeats the same patterns on every run, and a failure prints the bits that
    // caused it.
    std::mt19937_64 random(16);
    for (int i = 0; i < 20000; i++) {
        uint64_t bits = random();
        float f = FromBits<float>(bits);
        double d = FromBits<double>(bits);
        // The NaN checks are separate because the same 64 bits can be a number as a float, which
        // sees the low half, and NaN as a double.
        if (!std::isnan(f)) {
            ASSERT_EQ(Portable(f), Native(f)) << bits;
        }
        if (!std::isnan(d)) {
            ASSERT_EQ(Portable(d), Native(d)) << bits;
        }
        // Game-sized numbers: a few decimals, as money rates and positions have.
        float small = static_cast<float>(static_cast<int64_t>(bits % 2000000) - 1000000) / 1000.0f;
        // The remainder 0..1999999 is shifted to -1000000..999999 and divided, so values run from
        // -1000 to 999.999: a remainder of 1234567 gives 234.567.
        ASSERT_EQ(Portable(small), Native(small)) << small;
    }
}

TEST(PortableChars, TooSmallBufferIsAnError) {
    char buffer[3];
    // "123.25" needs six characters and the buffer holds three.
    auto result = engine::portable::FormatFloat(buffer, buffer + sizeof buffer, 123.25);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

struct ParseCase {
    const char* text;
};

TEST(PortableChars, ParsesAsTheLibraryDoes) {
    // Many of these are only partly numbers, so where parsing stops matters as much as the value:
    // "1e" and "1x" stop after the "1", "0x10" after the "0", "1.5.5" after "1.5". A leading plus
    // or space is refused, and "1e400" is out of range.
    const ParseCase cases[] = {{"1"},   {"-2.5"}, {"0.0166667"}, {"1e5"},       {"1e"},  {"1e+"},
                               {".5"},  {"5."},   {"."},         {"-"},         {"+1"},  {" 1"},
                               {"1x"},  {"0x10"}, {"inf"},       {"-Infinity"}, {"nan"}, {"1e400"},
                               {"abc"}, {""},     {"3.25e-2"},   {"00012"},     {"-0"},  {"1.5.5"}};
    for (const ParseCase& c : cases) {
        const char* first = c.text;
        const char* last = c.text + std::strlen(c.text);
        // Both results start from the same value, and they are compared only when the library
        // succeeded. NaN is left out because it does not equal itself.
        double want = -7, got = -7;
        auto w = std::from_chars(first, last, want);
        auto g = engine::portable::ParseFloat(first, last, got);
        EXPECT_EQ(g.ec, w.ec) << c.text;
        EXPECT_EQ(g.ptr - first, w.ptr - first) << c.text;
        if (w.ec == std::errc() && !std::isnan(want)) {
            EXPECT_EQ(got, want) << c.text;
        }
        float wantF = -7, gotF = -7;
        auto wf = std::from_chars(first, last, wantF);
        auto gf = engine::portable::ParseFloat(first, last, gotF);
        EXPECT_EQ(gf.ec, wf.ec) << c.text;
        EXPECT_EQ(gf.ptr - first, wf.ptr - first) << c.text;
        if (wf.ec == std::errc() && !std::isnan(wantF)) {
            EXPECT_EQ(gotF, wantF) << c.text;
        }
    }
}

TEST(PortableChars, ReadsBackWhatItWrites) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; i++) {
        double d = FromBits<double>(random());
        if (!std::isfinite(d)) continue;
        std::string text = Portable(d);
        double back = 0;
        // The result code is not looked at: back starts at 0, so a failed parse shows up as a
        // wrong value for any d other than zero. The comparison is exact, because the shortest
        // text must still identify a single double.
        engine::portable::ParseFloat(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(back, d) << text;
    }
}

}  // namespace
