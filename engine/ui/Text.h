// A text element: UTF-8 text in a font and size, aligned in its rectangle, wrapped at word
// boundaries unless wrapping is off. Its preferred width is the widest line without wrapping
// (running texts compare it with their mask's width).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return text_; }
    // Malformed UTF-8 shows as U+FFFD.
    void setText(std::string_view text);

    std::shared_ptr<Font> font;  // null: the default font
    TextStyle style;

    const Font& fontOrDefault() const;
    float preferredWidth() const;
    float preferredHeight() const;  // at the current width, wrapping as set
    TextLayout layout() const;

    void populate(UiMesh& mesh, float pixelsPerUnit) const override;

private:
    std::string text_;
};

}  // namespace engine
