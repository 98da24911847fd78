// Route files: the reader's member rules, the writer, and loading a track's options densely with
// the broken ones skipped.
#include "opponents/CheckpointWriterReader.h"

#include <gtest/gtest.h>

#include "engine/storage/StorageError.h"
#include "opponents/KIUtils.h"
#include "unit/engine/storage/StorageTestSupport.h"
#include "unit/opponents/OpponentTestSupport.h"

namespace {

using opponents_test::CircleRoute;

// Route text goes through the parser under the made-up name "test.json", which the error checks
// later look for in the message. The first tests cover reading alone: members, defaults, numbering
// and refusals. The next two add the writer, feeding its text or file back into the reader. The
// fixture tests put option files into a scratch assets folder, let the loader find them by map and
// direction, and then check both the returned routes and the captured log.
RouteOption parse(const std::string& text) { return CheckpointWriterReader::ParseCheckpoints(text, "test.json"); }

TEST(CheckpointWriterReader, MembersInAnyCaseUnknownIgnoredNoneRequired) {
    const RouteOption route = parse(R"([
        {"serializableposition": {"x": 1.5, "Y": 2, "z": -3}, "SERIALIZABLENORMAL": {"X": 0, "Z": 1},
         "possibleRecoverCheckpoint": true, "DecisionCheckpoint": true, "conditioncheckpoint": true,
         "StartAndTargetCheckpoint": true, "ConditionAlternativeCheckpoint": {"item1": 1, "Item2": 4},
         "Index": 42, "Comment": "ignored", "orthogonalLine": 17},
        {},
        {"PossibleRecoverCheckpoint": false}
    ])");
    // ASSERT stops the test here on a wrong count, because the lines below index three elements.
    ASSERT_EQ(route.size(), 3u);
    const KiCheckpoint& a = route[0];
    EXPECT_EQ(a.position, glm::vec3(1.5f, 2, -3));
    // The file gives no Y for the normal, so the expected 0 also covers a missing component inside
    // a vector that is present.
    EXPECT_EQ(a.normal, glm::vec3(0, 0, 1));
    EXPECT_TRUE(a.possibleRecoverCheckpoint && a.decisionCheckpoint && a.conditionCheckpoint && a.startAndTargetCheckpoint);
    EXPECT_EQ(a.conditionAlternativeCheckpoint, (Pair<int32_t, int32_t>{1, 4}));
    EXPECT_EQ(a.index, 42);
    // The crossing line is rebuilt from the members read, never taken from the file.
    EXPECT_EQ(a.orthogonalLine.Item1, glm::vec3(-28.5f, 2, -3));
    // Defaults, and numbering by position where "Index" is missing.
    const KiCheckpoint& b = route[1];
    // The checkpoint was read from an empty object: absent vectors become zero, absent flags
    // false, and the index falls back to the place in the array, here 1.
    EXPECT_EQ(b.position, glm::vec3(0));
    EXPECT_FALSE(b.possibleRecoverCheckpoint || b.decisionCheckpoint || b.conditionCheckpoint || b.startAndTargetCheckpoint);
    EXPECT_EQ(b.index, 1);
    EXPECT_EQ(route[2].index, 2);
}

// Parsing the same text twice shows that fallback numbers belong to one read. A counter that lived
// on between reads would give 3, 4, 5 the second time.
TEST(CheckpointWriterReader, EveryReadNumbersFromZero) {
    for (int read = 0; read < 2; ++read) {
        const RouteOption route = parse("[{}, {}, {}]");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(route[static_cast<size_t>(i)].index, i);
    }
}

TEST(CheckpointWriterReader, BrokenFilesAreRefusedNamingTheMember) {
    // Each row pairs a text with a fragment its error message must contain. Checkpoints are
    // counted from 0, so a fault in the second element is reported as "checkpoint 1". The number
    // rows probe type and range: 1e300 fits a double but not a float, 1.5 is no integer,
    // 4294967296 is 2^32 and -3000000000 lies below the int32 minimum of -2147483648.
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"{\"Index\": 1}", "top level"},
        {"[1, 2]", "checkpoint 0"},
        {"not json", "not JSON"},
        {R"([{}, {"SerializablePosition": {"X": "1"}}])", "checkpoint 1.SerializablePosition.X"},
        {R"([{"SerializablePosition": {"X": 1e300}}])", "SerializablePosition.X"},
        {R"([{"SerializablePosition": {"X": 1e999}}])", "is not JSON"},  // beyond a double: the parser's own error
        {R"([{"SerializableNormal": [0, 0, 1]}])", "SerializableNormal"},
        {R"([{"PossibleRecoverCheckpoint": 1}])", "PossibleRecoverCheckpoint"},
        {R"([{"Index": 1.5}])", "Index"},
        {R"([{"Index": 4294967296}])", "Index"},
        {R"([{"ConditionAlternativeCheckpoint": {"Item1": -3000000000}}])", "ConditionAlternativeCheckpoint.Item1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        try {
            parse(k.text);
            // This line is reached only if the parser returned normally. ADD_FAILURE records the
            // failure without throwing, so the handler below is not entered and the next row still
            // runs.
            ADD_FAILURE() << "accepted";
        } catch (const RouteFileError& e) {
            // The message must name the file as well as the member, so that a bad route can be
            // found from the log line alone.
            EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(k.named), std::string::npos) << e.what();
        }
    }
}

TEST(CheckpointWriterReader, WriterOrderAndRoundTrip) {
    // The ring gives uneven coordinates, such as 50 * cos(72 degrees), and the changed checkpoints
    // add a decision flag and a jump, so the round trip covers more than default values.
    RouteOption route = CircleRoute(5);
    route[2].decisionCheckpoint = true;
    route[3].conditionCheckpoint = true;
    route[3].conditionAlternativeCheckpoint = {1, 2};
    const std::string text = CheckpointWriterReader::ToText(route);
    size_t at = 0;
    for (const char* member : {"SerializablePosition", "SerializableNormal", "PossibleRecoverCheckpoint",
                               "ConditionCheckpoint", "DecisionCheckpoint", "StartAndTargetCheckpoint",
                               "ConditionAlternativeCheckpoint", "Index"}) {
        const size_t found = text.find(member, at);
        ASSERT_NE(found, std::string::npos) << member << " missing or out of order";
        at = found;
    }
    // Indentation grows by two spaces a level: the array's objects at 2, their members at 4 and
    // the vector components at 6.
    EXPECT_NE(text.find("\n    \"SerializablePosition\": {\n      \"X\""), std::string::npos) << "not indented";
    const RouteOption back = parse(text);
    ASSERT_EQ(back.size(), route.size());
    for (size_t i = 0; i < route.size(); ++i) {
        // Positions and normals are compared exactly, not within a tolerance, so the writer has to
        // print enough digits for each float to come back unchanged.
        EXPECT_EQ(back[i].position, route[i].position);
        EXPECT_EQ(back[i].normal, route[i].normal);
        EXPECT_EQ(back[i].decisionCheckpoint, route[i].decisionCheckpoint);
        EXPECT_EQ(back[i].conditionAlternativeCheckpoint, route[i].conditionAlternativeCheckpoint);
        EXPECT_EQ(back[i].index, route[i].index);
    }
}

TEST(CheckpointWriterReader, SaveWritesAtomicallyAndReportsFailure) {
    opponents_test::ScratchAssets assets("routes-save");
    const auto file = assets.dir() / "route_json.json";
    // The save takes a full path with its extension, while the read below takes the resource name
    // "route_json", looked up under the scratch root with ".json" added.
    CheckpointWriterReader::SaveCheckpoints(file, CircleRoute(5));
    EXPECT_EQ(CheckpointWriterReader::ReadCheckpoints("route_json").size(), 5u);
    // A folder that does not exist: the error reaches the caller and nothing is half written.
    EXPECT_THROW(CheckpointWriterReader::SaveCheckpoints(assets.dir() / "missing" / "r.json", CircleRoute(5)),
                 engine::storage::StorageError);
    // The failed save must not create the parent folder either.
    EXPECT_FALSE(std::filesystem::exists(assets.dir() / "missing"));
}

// Each test gets a new fixture and with it an emptied assets folder and resource cache, so an
// option file from one test cannot turn up in the next. The log capture is declared after the
// assets and is therefore destroyed before the old root returns.
class LoadKiCheckpoints : public ::testing::Test {
protected:
    void writeOption(int option, const std::string& text) {
        // The name must match what the loader builds from map, direction and option. The resource
        // name itself ends in "_json", and the file on disk carries ".json" after it.
        assets_.write("ML-KI/Checkpoints/checkpoints_Alpha_Map_004_direction0_option" + std::to_string(option) +
                          "_json.json",
                      text);
    }
    void writeOption(int option, const RouteOption& route) { writeOption(option, CheckpointWriterReader::ToText(route)); }

    opponents_test::ScratchAssets assets_{"routes-load"};
    storage_test::LogCapture log_;
};

// The three rings have different lengths so that each loaded route can be traced to its file:
// files 0, 2 and 3 become options 0, 1 and 2.
TEST_F(LoadKiCheckpoints, OptionsLoadDenselyAndMissingOnesAreNamed) {
    writeOption(0, CircleRoute(5));
    writeOption(2, CircleRoute(6));
    writeOption(3, CircleRoute(7));
    const RouteOptions options = KIUtils::LoadKiCheckpoints(AvailableMaps::Map_004, 0);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].size(), 5u);
    EXPECT_EQ(options[1].size(), 6u);
    EXPECT_EQ(options[2].size(), 7u);
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info,
                              "Resource: ML-KI/Checkpoints/checkpoints_Alpha_Map_004_direction0_option1_json doesnt exist"));
    // Option 4 was asked for after the gap at option 1, so one missing file does not end the
    // search.
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info, "option4_json doesnt exist"));
    // The path uses the map's number, not the enumerator's name: Hills becomes Map_005.
    EXPECT_EQ(KIUtils::CreateCheckpointFilePath(AvailableMaps::Hills, 1, 3),
              "ML-KI/Checkpoints/checkpoints_Alpha_Map_005_direction1_option3_json");
}

TEST_F(LoadKiCheckpoints, BrokenShortAndOutOfRangeOptionsAreSkippedWithAnError) {
    writeOption(0, "{\"not\": \"an array\"}");
    writeOption(1, CircleRoute(4));  // too short for the five look-ahead segments
    // Jump targets count options as loaded, not as numbered on disk. Files 0 and 1 drop out, so
    // file 2 becomes option 0 and file 4 option 1. The jump to (1, 3) then lands in a ring of five
    // and stays valid, which can be decided only once the later files are loaded.
    RouteOption jumps = CircleRoute(8);
    jumps[1].conditionCheckpoint = true;
    jumps[1].conditionAlternativeCheckpoint = {1, 3};  // option 1 as loaded: the next good file
    jumps[2].conditionCheckpoint = true;
    jumps[2].conditionAlternativeCheckpoint = {2, 0};  // no third option is loaded
    jumps[3].conditionCheckpoint = true;
    jumps[3].conditionAlternativeCheckpoint = {0, 8};  // past the option's end
    writeOption(2, jumps);
    writeOption(4, CircleRoute(5));
    const RouteOptions options = KIUtils::LoadKiCheckpoints(AvailableMaps::Map_004, 0);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_TRUE(options[0][1].conditionCheckpoint);
    // A bad jump costs the checkpoint its condition flag, not the whole option: the route stays
    // loaded and can still be driven past that point.
    EXPECT_FALSE(options[0][2].conditionCheckpoint);
    EXPECT_FALSE(options[0][3].conditionCheckpoint);
    EXPECT_TRUE(log_.contains(engine::LogLevel::Error, "option0_json: top level"));
    EXPECT_TRUE(log_.contains(engine::LogLevel::Error, "option1_json: 4 checkpoints"));
    EXPECT_TRUE(log_.contains(engine::LogLevel::Error, "checkpoint 2 jumps to (2, 0)"));
}

TEST_F(LoadKiCheckpoints, NothingUsableLeavesNoOption) {
    // An empty array is well-formed JSON but holds no checkpoints, so it is dropped like a route
    // that is too short. Direction 1 has no files at all. Both cases return an empty list instead
    // of throwing.
    writeOption(0, "[]");
    EXPECT_TRUE(KIUtils::LoadKiCheckpoints(AvailableMaps::Map_004, 0).empty());
    EXPECT_TRUE(KIUtils::LoadKiCheckpoints(AvailableMaps::Map_004, 1).empty());
}

}  // namespace
