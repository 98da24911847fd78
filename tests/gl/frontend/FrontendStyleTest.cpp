// The shared front-end style drawn: a panel with its header, a primary and a secondary button
// and a body text, checked by pixels at the reference size (TILTRALLY_TEST_SHOTS keeps the picture).
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/style/FrontendStyle.h"
#include "support/GlMenuFixture.h"

namespace {

class FrontendStyleTest : public testsupport::GlMenuFixture {
protected:
    static void expectColour(glm::vec4 seen, glm::vec4 wanted) {
        EXPECT_NEAR(seen.x, wanted.x, 0.04f);
        EXPECT_NEAR(seen.y, wanted.y, 0.04f);
        EXPECT_NEAR(seen.z, wanted.z, 0.04f);
    }
};

TEST_F(FrontendStyleTest, PanelHeaderButtonsAndTextShowInTheirColours) {
    auto& root = engine().createObject("Canvas");
    FrontendStyle::makeCanvas(root);
    auto& backdrop = FrontendStyle::makePanel(root, "Backdrop", UiPlace::stretch(), FrontendStyle::kBackdrop);
    (void)backdrop;
    auto& panel = FrontendStyle::makePanel(root, "Panel", UiPlace::at({0.0f, 0.5f}, {24, 0}, {420, 560}));
    FrontendStyle::makeTitle(panel.object(), "Header", "Main Menu");
    FrontendStyle::makeText(panel.object(), "Body", "Choose a mode",
                            UiPlace::at({0.5f, 0.5f}, {0, 0}, {380, 40}));
    FrontendStyle::makeButton(root, "StartGameButton", "Start",
                              UiPlace::at({1.0f, 0.0f}, {-24, 24}, {FrontendStyle::kButtonWidth, FrontendStyle::kButtonHeight}));
    FrontendStyle::makeButton(root, "BackButton", "Back",
                              UiPlace::at({0.0f, 0.0f}, {24, 24}, {FrontendStyle::kButtonWidth, FrontendStyle::kButtonHeight}),
                              FrontendStyle::ButtonRole::Secondary);
    const engine::Image shot = render();
    ASSERT_FALSE(shot.empty());
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);

    // Button faces, away from their labels' letters.
    expectColour(at(shot, 1280 - 24 - 10, 24 + 10), FrontendStyle::kAccent);
    const glm::vec4 s = FrontendStyle::kSecondary, b = FrontendStyle::kBackdrop;
    expectColour(at(shot, 34, 34), glm::mix(b, s, s.w));
    // The panel over the backdrop, blended by its alpha.
    const glm::vec4 p = FrontendStyle::kPanel;
    expectColour(at(shot, 40, 200), glm::mix(b, p, p.w));

    if (!engine::Font::defaultFont()->hasOutlines()) GTEST_SKIP() << "DejaVu Sans not installed";
    // White letters inside each text's rectangle, none in the empty panel below the header.
    EXPECT_GT(bright(shot, 1280 - 24 - 220, 24, 1280 - 24, 24 + 64, 0.8f), 100);  // "Start"
    EXPECT_GT(bright(shot, 24, 24, 24 + 220, 24 + 64, 0.8f), 100);                // "Back"
    EXPECT_GT(bright(shot, 24 + 18, 640 - 56, 24 + 300, 640, 0.8f), 200);         // "Main Menu"
    EXPECT_GT(bright(shot, 44, 340, 400, 380, 0.8f), 100);                        // "Choose a mode"
    EXPECT_EQ(bright(shot, 44, 140, 400, 300, 0.8f), 0);
}

}  // namespace
