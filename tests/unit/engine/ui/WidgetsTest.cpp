// Sliders, input fields and layout groups, operated headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "unit/engine/ui/UiFixture.h"

namespace {

using testsupport::UiFixture;

TEST_F(UiFixture, SliderSetWithoutNotifyingRunsNoListener) {
    auto& canvas = makeCanvas();
    auto& track = makeImage(canvas.object(), "Slider", glm::vec2(0.0f), glm::vec2(600.0f, 500.0f), {1000, 40});
    auto& slider = track.object().addComponent<engine::Slider>();
    auto& fill = makeRect(track.object(), "Fill", glm::vec2(0.0f), glm::vec2(0.0f), {0, 0});
    slider.setFillRect(&fill);
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });

    slider.setValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.25f);  // the fill shows it all the same

    slider.setValue(0.25f);  // no change, no call
    EXPECT_TRUE(heard.empty());
    slider.setValue(3.0f);  // clamped to the range
    EXPECT_EQ(heard, (std::vector<float>{1.0f}));

    // Whole numbers: a press three quarters along a 0..2 slider gives 2 (1.5 rounds to even).
    heard.clear();
    slider.setRange(0.0f, 2.0f);
    slider.setWholeNumbers(true);
    heard.clear();
    ui.tap(engine(), 0, {100.0f + 750.0f, 500.0f});  // the track spans x 100..1100
    EXPECT_EQ(heard, (std::vector<float>{2.0f}));
    ui.pointerDown(engine(), 0, {100.0f + 240.0f, 500.0f});
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    ui.pointerMove(engine(), 0, {100.0f + 600.0f, 500.0f});  // dragging along it
    ui.pointerUp(engine(), 0, {100.0f + 600.0f, 500.0f});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(UiFixture, InputFieldCapsCodePointsAndKeepsMultiByteCharactersWhole) {
    auto& canvas = makeCanvas();
    auto& box = makeImage(canvas.object(), "Name", glm::vec2(0.5f), glm::vec2(0.0f), {400, 60});
    auto& field = box.object().addComponent<engine::InputField>();
    auto& label = makeRect(box.object(), "Text", glm::vec2(0.5f), glm::vec2(0.0f), {380, 50});
    auto& text = label.object().addComponent<engine::Text>();
    field.setTextComponent(&text);
    field.characterLimit = 10;
    std::vector<std::string> changes, ends;
    field.onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
    field.onEndEdit.addListener([&](const std::string& s) { ends.push_back(s); });

    EXPECT_EQ(field.insertText("ignored"), 0u);  // not focused
    ui.tap(engine(), 0, {960, 540});
    ASSERT_TRUE(field.isFocused());
    EXPECT_EQ(field.currentState(), engine::Selectable::State::Selected);

    // Ten code points, three of them two or four bytes long.
    EXPECT_EQ(field.insertText("J\xC3\xBCrgen"), 6u);    // Jürgen
    EXPECT_EQ(field.insertText("\xF0\x9F\x9A\x97"), 1u);  // a car emoji
    EXPECT_EQ(field.insertText("\xC3\x9F\xC3\x9F" "x"), 3u);  // ßßx
    EXPECT_EQ(engine::utf8::codePointCount(field.text()), 10u);
    EXPECT_EQ(field.insertText("\xC3\xA9"), 0u);  // the eleventh is refused
    EXPECT_EQ(field.text(), "J\xC3\xBCrgen\xF0\x9F\x9A\x97\xC3\x9F\xC3\x9Fx");
    EXPECT_EQ(text.text(), field.text());

    // Backspace takes whole code points, never half a character.
    field.deleteBackward();
    field.deleteBackward();
    EXPECT_EQ(field.text(), "J\xC3\xBCrgen\xF0\x9F\x9A\x97\xC3\x9F");
    // Broken bytes do not get in as broken bytes.
    field.insertText("\xFF");
    EXPECT_EQ(field.text(), "J\xC3\xBCrgen\xF0\x9F\x9A\x97\xC3\x9F\xEF\xBF\xBD");

    // A press elsewhere ends the edit once, with the final text.
    ui.tap(engine(), 0, {50, 50});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{field.text()}));
    EXPECT_EQ(changes.size(), 6u);

    // Text set by code is cut at the cap, at a code point.
    field.setText("\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4");
    EXPECT_EQ(field.text().size(), 20u);
}

// What the window types (its composed UTF-8 text and the erase key with its repeats) reaches the
// focused field, and only that one.
TEST_F(UiFixture, TypedTextFromTheWindowReachesOnlyTheFocusedField) {
    auto source = std::make_unique<engine::ScriptedInputSource>();
    engine::ScriptedInputSource& script = *source;
    engine::Input input(std::move(source));
    engine().addSystem(input);
    auto& canvas = makeCanvas();
    auto& box = makeImage(canvas.object(), "Name", glm::vec2(0.5f), glm::vec2(0.0f), {400, 60});
    auto& field = box.object().addComponent<engine::InputField>();
    field.characterLimit = 10;
    auto& other = makeImage(canvas.object(), "Other", glm::vec2(0.5f), glm::vec2(0.0f, 200.0f), {400, 60})
                      .object()
                      .addComponent<engine::InputField>();

    const int64_t f = engine().time().frameCount;  // the frame the next runFrame() plays
    script.at(f, [](engine::InputState& s) { s.typeText("xyz"); })
        .at(f + 1, [](engine::InputState& s) { s.typeText("\xC3\x89lo"); })  // Élo
        .at(f + 2, [](engine::InputState& s) { s.typeText("die"); })
        .keyDown(f + 3, engine::Key::Backspace)  // a press
        .at(f + 4, [](engine::InputState& s) { s.typeBackspace(); s.typeBackspace(); })  // two repeats
        .keyUp(f + 4, engine::Key::Backspace)
        .at(f + 5, [](engine::InputState& s) { s.typeText("\xF0\x9F\x9A\x97 mmmmmmmm"); })
        .keyDown(f + 6, engine::Key::Return);
    engine().runFrame();  // nothing focused: the text goes nowhere
    ui.tap(engine(), 0, {960, 540});
    ASSERT_TRUE(field.isFocused());
    engine().runFrame();
    EXPECT_EQ(field.text(), "\xC3\x89lo");
    engine().runFrame();
    EXPECT_EQ(field.text(), "\xC3\x89lodie");
    engine().runFrame();
    EXPECT_EQ(field.text(), "\xC3\x89lodi");
    engine().runFrame();
    EXPECT_EQ(field.text(), "\xC3\x89lo");
    engine().runFrame();
    EXPECT_EQ(field.text(), "\xC3\x89lo\xF0\x9F\x9A\x97 mmmmm");  // cut at ten code points
    engine().runFrame();
    EXPECT_FALSE(field.isFocused());  // Return ends the edit
    EXPECT_EQ(other.text(), "");
    engine().removeSystem(input);
}

TEST(Utf8, DecodingReplacesMalformedSequences) {
    struct Case {
        const char* bytes;
        size_t codePoints;
    };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"\xC3\xA4", 1}, {"\xE2\x82\xAC", 1}, {"\xF0\x9F\x9A\x97", 1},
        {"\xC3", 1},                  // cut short
        {"\xC0\xAF", 2},              // overlong
        {"\xED\xA0\x80", 3},          // a surrogate
        {"\xF4\x90\x80\x80", 4},      // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::utf8::codePointCount(c.bytes), c.codePoints) << c.bytes;
        const std::string clean = engine::utf8::sanitise(c.bytes);
        EXPECT_EQ(engine::utf8::sanitise(clean), clean);
    }
    EXPECT_EQ(engine::utf8::truncate("a\xC3\xA4" "b", 2), "a\xC3\xA4");
}

TEST_F(UiFixture, VerticalLayoutStacksActiveChildrenAndFitsItsHeight) {
    auto& canvas = makeCanvas();
    auto& column = makeRect(canvas.object(), "Column", glm::vec2(0.5f), glm::vec2(0.0f), {300, 10});
    column.setPivot({0.5f, 1.0f});
    auto& layout = column.object().addComponent<engine::VerticalLayoutGroup>();
    layout.paddingTop = 10;
    layout.paddingBottom = 10;
    layout.spacing = 5;
    layout.fitContent = true;
    std::vector<engine::RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(&makeRect(column.object(), "Row" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {50, 40}));
    layout.rebuild();
    EXPECT_FLOAT_EQ(column.size().y, 10 + 40 * 3 + 5 * 2 + 10);
    EXPECT_FLOAT_EQ(rows[0]->size().x, 300.0f);
    // Row 1's top is 10 + 40 + 5 below the column's top.
    const float top = column.worldCorners()[1].y;
    EXPECT_NEAR(rows[1]->worldCorners()[1].y, top - 55.0f, 1e-3f);

    rows[0]->object().setActive(false);
    layout.rebuild();
    EXPECT_FLOAT_EQ(column.size().y, 10 + 40 * 2 + 5 + 10);
    EXPECT_NEAR(rows[1]->worldCorners()[1].y, top - 10.0f, 1e-3f);
}

}  // namespace
