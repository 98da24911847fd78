// Render data: box faces, colour adjustment, fog curve, debug line ageing, frame pacing, PNG files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/render/ColourAdjustment.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Image.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderSettings.h"

namespace {

// These tests call the rendering helpers directly, with no engine or scene, and compare the
// results with values worked out by hand. The pacer is given its times as arguments, so nothing
// here really waits. DebugDraw keeps its queue in static state, so its test clears the queue both
// before and after itself. The image test goes through a real file in the temporary folder.
TEST(MeshPrimitives, BoxFacesPointOutwardAndMatchTheirWinding) {
    const auto box = engine::makeBox({2.0f, 4.0f, 6.0f});
    ASSERT_EQ(box->triangleCount(), 12u);
    for (size_t i = 0; i < box->indices.size(); i += 3) {
        const auto& a = box->vertices[box->indices[i]];
        const auto& b = box->vertices[box->indices[i + 1]];
        const auto& c = box->vertices[box->indices[i + 2]];
        // The box is centred on the origin, so the way from the origin to a triangle's centre
        // points outward. A positive dot product with the normal means the normal does too.
        const glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(a.normal, centre), 0.0f) << "triangle " << i / 3 << " faces inward";
        // The stored normal and the one implied by corner order are separate data, so both are
        // checked; lighting could look right while the wrong side is drawn.
        EXPECT_GT(glm::dot(engine::faceNormal(a.position, b.position, c.position), a.normal), 0.99f);
    }
    EXPECT_EQ(box->boundsMin(), glm::vec3(-1, -2, -3));
    EXPECT_EQ(box->boundsMax(), glm::vec3(1, 2, 3));
}

TEST(MeshPrimitives, PlaneFacesUpAndMirroredAppendKeepsFronts) {
    const auto plane = engine::makePlane({10, 10}, 3);
    // Three by three cells with two triangles each make 18.
    EXPECT_EQ(plane->triangleCount(), 18u);
    for (const auto& v : plane->vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));

    engine::Mesh mirrored;
    // The matrix maps x to 5 - x. Mirroring reverses the winding, so append must swap the corner
    // order, or every face would be turned inside out.
    mirrored.append(*engine::makeBox(), glm::mat4(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0),
                                                  glm::vec4(0, 0, 1, 0), glm::vec4(5, 0, 0, 1)));
    for (size_t i = 0; i < mirrored.indices.size(); i += 3) {
        const auto& a = mirrored.vertices[mirrored.indices[i]];
        const auto& b = mirrored.vertices[mirrored.indices[i + 1]];
        const auto& c = mirrored.vertices[mirrored.indices[i + 2]];
        EXPECT_GT(glm::dot(engine::faceNormal(a.position, b.position, c.position), a.normal), 0.99f);
    }
}

TEST(ColourAdjustment, ContrastAndSaturation) {
    const glm::vec3 orange(0.9f, 0.5f, 0.1f);
    EXPECT_TRUE(engine::ColourAdjustment::make(0, 0).isIdentity());

    const auto grey = engine::ColourAdjustment::make(0, -100).apply(orange);
    EXPECT_NEAR(grey.x, grey.y, 1e-5f);
    EXPECT_NEAR(grey.y, grey.z, 1e-5f);
    // Grey is the weighted brightness of the input: 0.1913 + 0.3576 + 0.0072, about 0.556.
    EXPECT_NEAR(grey.x, 0.2126f * 0.9f + 0.7152f * 0.5f + 0.0722f * 0.1f, 1e-5f);

    // Contrast scales the distance from 0.5, and at -100 that distance shrinks to nothing, so any
    // colour ends at mid-grey.
    const auto flat = engine::ColourAdjustment::make(-100, 0).apply(orange);
    EXPECT_NEAR(glm::length(flat - glm::vec3(0.5f)), 0.0f, 1e-5f);
    // +50 contrast moves away from mid-grey by half again; mid-grey itself stays under any setting.
    const auto strong = engine::ColourAdjustment::make(50, 0).apply(orange);
    // The expected value is 1.1, and the blue channel below goes to -0.1: apply() does not clamp
    // its result to 0..1.
    EXPECT_NEAR(strong.x, 0.5f + 0.4f * 1.5f, 1e-5f);
    EXPECT_NEAR(strong.z, 0.5f - 0.4f * 1.5f, 1e-5f);
    const auto mid = engine::ColourAdjustment::make(80, 70).apply(glm::vec3(0.5f));
    EXPECT_NEAR(glm::length(mid - glm::vec3(0.5f)), 0.0f, 1e-5f);
    // Out-of-range settings are clamped, not extrapolated.
    EXPECT_EQ(engine::ColourAdjustment::make(-400, 0).apply(orange), flat);
}

TEST(Fog, VisibilityByMode) {
    engine::Fog fog;
    EXPECT_EQ(fog.visibility(1e6f), 1.0f);  // off
    fog.enabled = true;
    fog.start = 10;
    fog.end = 110;
    EXPECT_EQ(fog.visibility(5), 1.0f);
    // Linear fog falls from start to end: (110 - 60) / (110 - 10) = 0.5.
    EXPECT_FLOAT_EQ(fog.visibility(60), 0.5f);
    EXPECT_EQ(fog.visibility(500), 0.0f);
    fog.end = 10;  // degenerate range: a hard edge, no division by zero
    EXPECT_EQ(fog.visibility(9), 1.0f);
    EXPECT_EQ(fog.visibility(11), 0.0f);
    fog.mode = engine::FogMode::Exponential;
    fog.density = 0.01f;
    // 0.01 times 100 gives an exponent of -1. Start and end are both still 10 here and no longer
    // matter; in linear mode this distance would give 0.
    EXPECT_NEAR(fog.visibility(100), std::exp(-1.0f), 1e-6f);
    fog.mode = engine::FogMode::ExponentialSquared;
    // 0.01 times 200 is 2, and its square gives the exponent -4.
    EXPECT_NEAR(fog.visibility(200), std::exp(-4.0f), 1e-6f);
}

TEST(DebugDraw, LinesLastTheirDurationAndTheQueueIsBounded) {
    engine::DebugDraw::clear();
    engine::DebugDraw::line({0, 0, 0}, {1, 0, 0});                // this frame only
    engine::DebugDraw::ray({0, 0, 0}, {0, 2, 0}, {1, 0, 0, 1}, 0.05f);
    engine::DebugDraw::text("hello", {10, 10});
    ASSERT_EQ(engine::DebugDraw::lines().size(), 2u);
    EXPECT_EQ(engine::DebugDraw::lines()[1].to, glm::vec3(0, 2, 0));
    // The ray's 0.05 s runs down to 0.03, then 0.01, and is used up at the third call. The line
    // and the text were given no duration and go at the first.
    engine::DebugDraw::endFrame(0.02f);
    EXPECT_EQ(engine::DebugDraw::lines().size(), 1u);
    EXPECT_TRUE(engine::DebugDraw::texts().empty());
    engine::DebugDraw::endFrame(0.02f);
    EXPECT_EQ(engine::DebugDraw::lines().size(), 1u);
    engine::DebugDraw::endFrame(0.02f);
    EXPECT_TRUE(engine::DebugDraw::lines().empty());

    // Nothing ages in this loop, so only the cap can hold the number of lines down.
    for (size_t i = 0; i < engine::DebugDraw::kMaxLines + 100; ++i) engine::DebugDraw::line({}, {1, 1, 1}, {}, 10.0f);
    EXPECT_LE(engine::DebugDraw::lines().size(), engine::DebugDraw::kMaxLines);
    engine::DebugDraw::clear();
}

TEST(FramePacer, SpacesFramesAndRestartsAfterAStall) {
    using namespace std::chrono;
    engine::FramePacer pacer;
    // An arbitrary fixed moment instead of the real clock keeps the results repeatable.
    const auto t0 = engine::FramePacer::Clock::time_point{} + seconds(100);
    const auto period = duration_cast<engine::FramePacer::Clock::duration>(duration<double>(1.0 / 50));
    EXPECT_EQ(pacer.schedule(50, t0), t0);                            // first frame: no wait
    EXPECT_EQ(pacer.schedule(50, t0 + milliseconds(5)), t0 + period);  // a quick frame waits for its slot
    // The next slot is counted from the previous slot, not from this call 1 ms after it. Otherwise
    // small delays would add up and lower the frame rate.
    EXPECT_EQ(pacer.schedule(50, t0 + period + milliseconds(1)), t0 + 2 * period);
    const auto late = t0 + seconds(3);  // a stall: no burst of frames to catch up
    // After a stall the frame starts at once and the missed slots are dropped.
    EXPECT_EQ(pacer.schedule(50, late), late);
    EXPECT_EQ(pacer.schedule(0, late + milliseconds(1)), late + milliseconds(1));  // unlimited
}

TEST(Image, PngRoundTripAndErrors) {
    engine::Image image(3, 2, {10, 20, 30, 255});
    image.setPixel(2, 1, {200, 100, 50, 255});
    image.setPixel(9, 9, {1, 1, 1, 1});  // outside: ignored
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's file.
    const auto file = std::filesystem::temp_directory_path() / ("tiltrally_image_test_" + std::to_string(::getpid()) + ".png");
    image.writePng(file);
    const auto back = engine::Image::readPng(file);
    // Removed before the comparisons, so a mismatch leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_EQ(back.pixel(2, 1), glm::u8vec4(200, 100, 50, 255));

    // An image without pixels cannot be written.
    EXPECT_THROW(engine::Image().writePng(file), engine::ImageError);
    EXPECT_THROW(engine::Image::decode({1, 2, 3, 4}, "junk.png"), engine::ImageError);
    // The missing parent folder is reported rather than created.
    EXPECT_THROW(image.writePng(std::filesystem::temp_directory_path() / "no-such-folder" / "x.png"), engine::ImageError);
}

}  // namespace
