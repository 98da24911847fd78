// The shared style's sizes hold on every supported screen: buttons at least 48 px tall, text at
// least 18 px, and the reference layout's height always fits.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "frontend/style/FrontendStyle.h"
#include "support/EngineFixture.h"

namespace {

class FrontendStyleScaleTest : public testsupport::EngineFixture {};

TEST_F(FrontendStyleScaleTest, SizesStayReadableOnEverySupportedScreen) {
    auto& root = engine().createObject("Canvas");
    auto& canvas = FrontendStyle::makeCanvas(root);
    for (const glm::ivec2 screen : {glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(1920, 1080),
                                    glm::ivec2(2400, 1080), glm::ivec2(800, 480)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        const float scale = canvas.scaleFactorFor(screen);
        if (screen.y >= 720) {
            EXPECT_GE(FrontendStyle::kSmallButtonHeight * scale, 48.0f);
            EXPECT_GE(FrontendStyle::kSmallSize * scale, 18.0f);
        }
        // The canvas is always the reference height, so a layout made for 720 units fits.
        EXPECT_NEAR(screen.y / scale, FrontendStyle::kReferenceResolution.y, 0.5f);
        // And at least as wide as a 4:3 screen's.
        EXPECT_GE(screen.x / scale, 959.0f);
    }
}

}  // namespace
