// UI font names select the game's faces, and label measures come from the real glyphs.
#include "engine/passes/passes.h"
#include "engine/text/layout.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

TEST(UiFonts, NamesSelectFacesAndUnknownNamesFallBackToRounded) {
    const std::pair<const char*, FontFace> table[] = {
        {"Rounded", FontFace::Rounded},         {"Comfortaa", FontFace::Rounded},
        {"RoundedBold", FontFace::RoundedBold}, {"Comfortaa Bold", FontFace::RoundedBold},
        {"Festive", FontFace::Festive},         {"Lobster", FontFace::Festive},
        {"Lobster Two", FontFace::Festive},
    };
    for (const auto& [name, face] : table) {
        ASSERT_TRUE(fontFaceNamed(name)) << name;
        EXPECT_EQ(*fontFaceNamed(name), face) << name;
    }
    EXPECT_FALSE(fontFaceNamed("lobster")); // names are exact, as scene data writes them
    EXPECT_EQ(uiFontFace("Papyrus"), FontFace::Rounded);
}

TEST(UiFonts, MeasureIsTheLayoutOfTheFaceAndScalesWithSize) {
    FontTextMeasure measure;
    for (const char* font : {"Comfortaa", "Lobster"}) {
        auto face = Font::shared(*fontFaceNamed(font));
        ASSERT_NE(face, nullptr) << font;
        TextStyle style;
        style.size = 40;
        const TextLayout layout = layoutText(*face, "Merry Christmas\nto all", style);
        const glm::vec2 m = measure.measure("Merry Christmas\nto all", font, 40);
        EXPECT_FLOAT_EQ(m.x, layout.width) << font;
        EXPECT_FLOAT_EQ(m.y, layout.height) << font;
        const glm::vec2 twice = measure.measure("Merry Christmas\nto all", font, 80);
        EXPECT_NEAR(twice.x, 2 * m.x, 0.01f * m.x) << font;
    }
    // The two faces set the same words to different widths: the measure follows the font.
    EXPECT_NE(measure.measure("Yulebox", "Comfortaa", 40).x, measure.measure("Yulebox", "Lobster", 40).x);
    EXPECT_EQ(measure.measure("", "Comfortaa", 40), glm::vec2(0));
}

} // namespace
} // namespace yb
