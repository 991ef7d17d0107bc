/*
 * Tests the parsing of text into numbers, where a refusal is an empty optional and not a zero or a
 * partial result. A table runs each real through both double and float, since a text can fit one
 * and not the other. Separate tests take what the table's equality check can't judge or doesn't
 * reach: not-a-number, views into longer text, and integer limits.
 */
#include "engine/core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace yb {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct RealCase {
    const char* text;
    // An empty optional here means the text must be refused for that type.
    std::optional<double> asDouble;
    std::optional<float> asFloat;
};

// Literals in the expectations are rounded by the compiler, which is the reference for both types.
const RealCase kReals[] = {
    {"1.5", 1.5, 1.5f},
    {"-2", -2.0, -2.0f},
    {"0.1", 0.1, 0.1f},
    {".5", 0.5, 0.5f},
    {"5.", 5.0, 5.0f},
    {"00012", 12.0, 12.0f},
    {"3e-2", 3e-2, 3e-2f},
    {"1E+5", 1e5, 1e5f},
    {"-0", -0.0, -0.0f},
    {"0.0e-999", 0.0, 0.0f},
    {"123456789012345678901234567890", 123456789012345678901234567890.0, 123456789012345678901234567890.0f},
    {"1e39", 1e39, std::nullopt},        // past float's range
    {"1e-40", 1e-40, 1e-40f},            // a subnormal float is a number
    {"4e-320", 4e-320, std::nullopt},    // subnormal double, below float's smallest
    {"1e400", std::nullopt, std::nullopt},
    {"1e-400", std::nullopt, std::nullopt}, // rounds to 0 but is not 0
    {"inf", kInf, static_cast<float>(kInf)},
    {"-Infinity", -kInf, static_cast<float>(-kInf)},
    {"", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {".", std::nullopt, std::nullopt},
    {"+3", std::nullopt, std::nullopt},
    {" 4", std::nullopt, std::nullopt},
    {"4 ", std::nullopt, std::nullopt},
    {"1e", std::nullopt, std::nullopt},
    {"1e+", std::nullopt, std::nullopt},
    {"1.5.2", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, std::nullopt},
    {"1,5", std::nullopt, std::nullopt},
    {"infinite", std::nullopt, std::nullopt},
    {"nan(", std::nullopt, std::nullopt},
    {"e5", std::nullopt, std::nullopt},
};

TEST(Numbers, RealsAreReadWhole) {
    for (const RealCase& c : kReals) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNumber<double>(c.text), c.asDouble);
        EXPECT_EQ(parseNumber<float>(c.text), c.asFloat);
        // Equality treats -0.0 and 0.0 as the same, so the sign is compared apart: "-0" must keep
        // its minus.
        if (c.asDouble && *c.asDouble == 0) {
            EXPECT_EQ(std::signbit(*parseNumber<double>(c.text)), std::signbit(*c.asDouble));
        }
    }
}

TEST(Numbers, NotANumberIsReadAsSuch) {
    // Not-a-number is unequal even to itself, so these texts can't stand in the table and are
    // checked with isnan.
    for (const char* text : {"nan", "-NaN", "nan(abc_1)"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(parseNumber<double>(text));
        EXPECT_TRUE(std::isnan(*parseNumber<double>(text)));
        ASSERT_TRUE(parseNumber<float>(text));
        EXPECT_TRUE(std::isnan(*parseNumber<float>(text)));
    }
}

TEST(Numbers, AFiniteReadingRefusesInfinityAndNotANumber) {
    EXPECT_EQ(parseFiniteDouble("-1.5e2"), -150.0);
    // parseNumber reads the first three as values, yet here they must be refused; 1e999 is past
    // the range of double.
    for (const char* text : {"inf", "-infinity", "nan", "1e999", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseFiniteDouble(text), std::nullopt);
    }
}

TEST(Numbers, OnlyThePartOfAViewIsRead) {
    const std::string_view text = "2.25e1junk";
    // The six characters are "2.25e1", so the junk after them must not matter.
    EXPECT_EQ(parseNumber<double>(text.substr(0, 6)), 22.5);
    // The view holds "23" with more digits right behind it; reading past its end would give 2345.
    EXPECT_EQ(parseNumber<int>(std::string_view("12345").substr(1, 2)), 23);
}

TEST(Numbers, WholeNumbersKeepToTheirType) {
    EXPECT_EQ(parseNumber<int>("-42"), -42);
    EXPECT_EQ(parseNumber<std::int64_t>("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    // One above the largest value is refused, neither wrapped nor clamped.
    EXPECT_EQ(parseNumber<std::int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseNumber<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    // For an unsigned type "-1" must be refused, not wrapped round to the largest value.
    for (const char* bad : {"", "-1", "+1", "1.0", " 1", "1 ", "0x1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parseNumber<std::uint64_t>(bad), std::nullopt);
    }
    EXPECT_EQ(parseNumber<int>("2147483648"), std::nullopt);
}

} // namespace
} // namespace yb
