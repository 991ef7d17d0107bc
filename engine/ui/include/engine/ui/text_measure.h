#pragma once
// Text measurement behind a seam: the font module installs the real one as a world service
// (world.setService<TextMeasure>(...)); until then an approximation of glyph widths serves.
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>

namespace yb {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width of the widest line and total height of `text` set in `font` at line height `size`,
    // in the same units as `size`.
    virtual glm::vec2 measure(std::string_view text, std::string_view font, float size) const = 0;

    static std::unique_ptr<TextMeasure> makeService();
};

// Average advance widths by character class: close enough for layout before fonts load.
class ApproxTextMeasure final : public TextMeasure {
public:
    glm::vec2 measure(std::string_view text, std::string_view font, float size) const override;
};

} // namespace yb
