// The link benches' cube record image and the frames-per-second text at a frame of no time.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "multiplayer/MessageProcessingUtils.h"
#include "testbench/linkbench/CubeInformation.h"
#include "testbench/linkbench/UiHelper.h"

namespace {

// Pins the byte layout of a record and the behaviour of a rate display fed by engine frames. The
// record is turned into bytes, inspected at fixed offsets and converted back; the display is
// driven through runFrame and read both from the helper and from the text component it writes to.
TEST(CubeInformation, ImageIsPositionRotationAndFrameIn32Bytes) {
    const MessageStructs::CubeInformation info({1.0f, 2.0f, 3.0f}, glm::quat(0.5f, 0.5f, 0.5f, 0.5f), 0x01020304);
    const auto image = MessageProcessingUtils::ConvertStructToByteArray(info);
    ASSERT_EQ(image.size(), 32u);
    float f[7];
    std::memcpy(f, image.data(), sizeof f);
    const float expected[] = {1, 2, 3, 0.5f, 0.5f, 0.5f, 0.5f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(f[i], expected[i]) << i;
    // Seven floats fill bytes 0 to 27, so the frame number starts at 28, lowest byte first:
    // 0x01020304 is stored as 04 03 02 01.
    EXPECT_EQ(image[28], 0x04);
    EXPECT_EQ(image[31], 0x01);
    const auto back = MessageProcessingUtils::ConvertByteArrayToStruct<MessageStructs::CubeInformation>(image);
    EXPECT_EQ(back.frame, 0x01020304);
}

TEST(UiHelper, AFrameOfNoTimeKeepsTheLastRate) {
    engine::Engine e;
    auto& fps = e.createObject("TextFPS");
    auto& text = fps.addComponent<engine::Text>();
    auto& helper = e.createObject("UI").addComponent<UiHelper>();
    e.runFrame(0.02);
    e.runFrame(0.02);
    EXPECT_EQ(helper.fpsText(), "50 FPS");
    // 1 / 0.02 gives 50, but a zero frame has no finite rate, so the previous text has to stay.
    e.runFrame(0.0);
    EXPECT_EQ(helper.fpsText(), "50 FPS");
    EXPECT_EQ(text.text(), "50 FPS");
}

}  // namespace
