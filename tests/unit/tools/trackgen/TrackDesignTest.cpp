// Design files: a broken design is refused with a message naming the member, never half-generated.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "trackgen/TrackDesign.h"
#include "trackgen/TrackGenerator.h"
#include "unit/tools/trackgen/TrackgenTestSupport.h"

using trackgen::DesignError;
using Json = nlohmann::ordered_json;

namespace {

// Runs a design through both parsing and generation, because some faults show in a single member
// while others, such as a pond over the road, concern the finished geometry. Only DesignError is
// caught; another exception escapes and fails the calling test.
std::string errorOf(const Json& json) {
    try {
        trackgen::generateTrack(trackgen::TrackDesign::fromJson(json, "design"));
    } catch (const DesignError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// The baseline for the table of broken designs below: each case there changes a copy of this
// design, so its refusal can be put down to that change only while the unchanged design generates.
TEST(TrackDesign, TheMinimalDesignGenerates) {
    EXPECT_EQ(errorOf(trackgen_test::minimalDesign()), "");
}

TEST(TrackDesign, BrokenDesignsAreRefusedNamingTheMember) {
    // One way to break the minimal design: a label for the failure trace, the edit, and a piece of
    // the message that must result.
    struct Case {
        const char* what;
        // Edits the design in place, so a case can remove or replace members as well as add them.
        std::function<void(Json&)> breakIt;
        // Searched for as a substring, so a member's path is enough where the rest of the wording
        // does not matter.
        const char* expected;
    };
    // A case should break one thing only, or another refusal could come first and hide the one
    // being tested. In "too few knots", erasing index 3 five times works because later knots move
    // down, so it removes the original knots 3 to 7.
    const std::vector<Case> cases = {
        {"misspelt member", [](Json& d) { d["roadWidth"] = 10; }, "unknown member \"roadWidth\""},
        {"no scene", [](Json& d) { d.erase("scene"); }, "design.scene: is missing"},
        {"scene with a path", [](Json& d) { d["scene"] = "../x"; }, "design.scene"},
        {"too few knots", [](Json& d) { for (int i = 0; i < 5; ++i) d["centreLine"].erase(3); }, "design.centreLine: needs at least 4"},
        {"knot not a triple", [](Json& d) { d["centreLine"][2]["position"] = Json::array({1, 2}); },
         "design.centreLine[2].position"},
        {"knot not finite", [](Json& d) { d["centreLine"][2]["position"] = Json::array({1, "x", 2}); },
         "design.centreLine[2].position"},
        {"road too narrow", [](Json& d) { d["roadWidth_m"] = 1; }, "design.roadWidth_m: must lie between"},
        {"range past the lap", [](Json& d) { d["walls"] = Json::parse(R"([{"from": 0.2, "to": 1.5}])"); },
         "design.walls[0].to"},
        {"unknown side", [](Json& d) { d["walls"] = Json::parse(R"([{"from": 0.2, "to": 0.3, "side": "up"}])"); },
         "design.walls[0].side"},
        {"unknown surface", [](Json& d) { d["surfaces"] = Json::parse(R"([{"from": 0, "to": 1, "surface": "Ice"}])"); },
         "design.surfaces[0].surface"},
        {"detour backwards",
         [](Json& d) { d["detours"] = Json::parse(R"([{"from": 0.6, "to": 0.4, "offset_m": 2}])"); },
         "design.detours[0].to"},
        {"test-driver stretch backwards",
         [](Json& d) { d["testDriver"] = Json::parse(R"({"stretches": [{"from": 0.6, "to": 0.4}]})"); },
         "design.testDriver.stretches[0].to"},
        {"test-driver checkpoints too close", [](Json& d) { d["testDriver"] = Json::parse(R"({"spacing_m": 1})"); },
         "design.testDriver.spacing_m"},
        {"item row without boxes", [](Json& d) { d["items"] = Json::parse(R"([{"at": 0.5}])"); },
         "design.items[0].lateral_m"},
        {"grid not an object", [](Json& d) { d["grid"] = 9; }, "design.grid: must be an object"},
        {"hills through the road", [](Json& d) { d["terrain"]["hillHeight_m"] = 60; d["terrain"]["blend_m"] = 1; },
         "terrain comes up through the road"},
        {"pond on the road",
         [](Json& d) {
             // The pond covers x from -10 to 10 and z from 20 to 40. The case relies on the
             // minimal design's road passing through that area, so moving the road there means
             // moving this pond too.
             d["ponds"] = Json::parse(R"([{"name": "P", "centre": [0, 30], "radius_m": 10, "level_m": 1, "respawnAt": 0.5}])");
         },
         "pond P floods the road"},
        {"basin on the road",
         [](Json& d) {
             // Giving size_m instead of radius_m makes the water a rectangle, here x from -15 to
             // 15 and z from 15 to 45, so the road check is exercised for that shape as well.
             d["ponds"] = Json::parse(R"([{"name": "B", "centre": [0, 30], "size_m": [30, 30], "level_m": 0, "respawnAt": 0.5}])");
         },
         "pond B floods the road"},
        {"basin with a radius",
         [](Json& d) {
             // The basin lies at x 70, away from the road, so the only thing wrong is that it has
             // both a size and a radius.
             d["ponds"] = Json::parse(
                 R"([{"name": "B", "centre": [70, 30], "size_m": [30, 30], "radius_m": 5, "level_m": -3, "respawnAt": 0.5}])");
         },
         "design.ponds[0].radius_m"},
        {"boxes cut into a bend",
         [](Json& d) {
             // Boxes are straight, so along a bend their middle cuts inside the curve by about
             // length squared over eight times the radius. At a radius of 50 m, a 40 m box cuts in
             // by 1600 / 400 = 4 m, far more than the 0.5 m offset.
             d["boxRows"] = Json::parse(
                 R"([{"from": 0, "to": 1, "offset_m": 0.5, "size_m": [40, 3], "heights_m": [2], "colours": [[1, 0, 0]]}])");
         },
         "box row 0 stands on the road"},
        {"box row without colours",
         [](Json& d) { d["boxRows"] = Json::parse(R"([{"from": 0, "to": 0.2, "size_m": [10, 3], "heights_m": [2]}])"); },
         "design.boxRows[0].colours"},
        {"box row tapered away entirely",
         [](Json& d) {
             // A taper of 11.8 m leaves only 0.2 m of a 12 m box.
             d["boxRows"] = Json::parse(
                 R"([{"from": 0.02, "to": 0.12, "size_m": [12, 2.5], "heights_m": [2], "colours": [[1, 0, 0]], "taper_m": 11.8}])");
         },
         "design.boxRows[0].taper_m"},
        {"one box tapered at both ends",
         [](Json& d) {
             // This range is short enough to hold a single box, which would then be tapered at
             // both ends: 2 times 6 m uses up its whole 12 m. The taper alone is not too long, so
             // the refusal names the row and not the member.
             d["boxRows"] = Json::parse(
                 R"([{"from": 0.02, "to": 0.06, "size_m": [12, 2.5], "heights_m": [2], "colours": [[1, 0, 0]], "taper_m": 6}])");
         },
         "box row 0 holds one box, too short for a taper at both ends"},
        {"colour out of range", [](Json& d) { d["wallColour"] = Json::array({0.5, 1.5, 0}); }, "design.wallColour"},
        {"fog ending before it starts", [](Json& d) { d["fog"] = Json::parse(R"({"start_m": 100, "end_m": 50})"); },
         "design.fog.end_m"},
        {"scenery of an unknown theme", [](Json& d) { d["scenery"] = Json::parse(R"({"theme": "jungle"})"); },
         "design.scenery.theme"},
        {"scenery crowding the road", [](Json& d) { d["scenery"] = Json::parse(R"({"theme": "hills", "clearance_m": 0.5})"); },
         "design.scenery.clearance_m"},
        {"unknown terrain surface", [](Json& d) { d["terrain"]["surface"] = "Snow"; }, "design.terrain.surface"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that one case's edit cannot carry over into the next.
        Json design = trackgen_test::minimalDesign();
        c.breakIt(design);
        // The streamed call runs only on failure and shows the message that was actually given.
        // EXPECT rather than ASSERT lets the remaining cases run.
        EXPECT_NE(errorOf(design).find(c.expected), std::string::npos) << errorOf(design);
    }
}

// Covers the two ways loading can fail before any member is looked at: the file cannot be found,
// or its text is not valid JSON. Both must surface as DesignError, not as an exception of the JSON
// library.
TEST(TrackDesign, MissingOrCorruptFilesAreRefused) {
    EXPECT_THROW(trackgen::TrackDesign::load("no/such/design.json"), DesignError);
    // The process id keeps test processes running at the same time from sharing, and deleting, one
    // file.
    const auto file = std::filesystem::temp_directory_path() / ("trackgen_corrupt_design_" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the stream before the file is loaded; otherwise the text might
        // still sit in the buffer and the file would look empty.
        std::ofstream out(file);
        out << "{ \"scene\": \"X\", ";
    }
    EXPECT_THROW(trackgen::TrackDesign::load(file), DesignError);
    // Reached even when the check above fails, because EXPECT_THROW does not end the test.
    std::filesystem::remove(file);
}

// A range whose start is greater than its end runs over the start line: 0.9 to 0.1 covers 0.9 to 1
// and 0 to 0.1, so 0.95 and 0.05 are inside and 0.5 is not. Detours and test-driver stretches
// differ: the cases above expect them to be refused when they run backwards.
TEST(TrackDesign, LapRangesMayWrapOverTheStartLine) {
    const trackgen::LapRange wrapping{0.9f, 0.1f, trackgen::Side::BOTH};
    EXPECT_TRUE(wrapping.contains(0.95f));
    EXPECT_TRUE(wrapping.contains(0.05f));
    EXPECT_FALSE(wrapping.contains(0.5f));
    // With the start below the end, the same type is an ordinary interval.
    const trackgen::LapRange plain{0.2f, 0.4f, trackgen::Side::BOTH};
    EXPECT_TRUE(plain.contains(0.3f));
    EXPECT_FALSE(plain.contains(0.1f));
}
