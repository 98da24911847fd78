// The opponent route editors on a small assets folder of route files: options loaded by file
// number and saved back to the same files, markers driving their checkpoints, dropping a marker to
// the floor, insertion with its alternatives, failed writes, and the route test spawner's timeline.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "opponents/CheckpointWriterReader.h"
#include "opponents/KIUtils.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "prototypes/CheckpointEditor.h"
#include "prototypes/CheckpointEditor2.h"
#include "prototypes/CheckpointMarker.h"
#include "prototypes/DebugMapTestKiSpawner.h"
#include "support/PhysicsFixture.h"

namespace {

namespace fs = std::filesystem;

// A square ring of `count` checkpoints 10 m apart along +z, then back.
RouteOption ring(int count, float x = 0.0f) {
    // With count 6 the points run from z = 0 to z = 50 at one x, so the closing leg from the last
    // point to the first runs along -z. Only index 0 gets the flag that stands before the index.
    RouteOption list;
    for (int i = 0; i < count; ++i)
        list.emplace_back(glm::vec3(x, 1.0f, 10.0f * static_cast<float>(i)), glm::vec3(0, 0, 1), false, true, false,
                          i == 0, i);
    return list;
}

// Binary mode keeps the bytes as they are on disk, so the text can be compared exactly. A file
// that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RouteEditorTest : public testsupport::PhysicsFixture {
protected:
    // Gives each test its own assets root and listens to the log. The process id and the counter
    // in the folder name keep test processes running side by side, and tests within one process,
    // out of each other's files.
    RouteEditorTest() {
        static std::atomic<unsigned> counter{0};
        root_ = fs::temp_directory_path() / ("tiltrally-routes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left by an earlier run is emptied before
        // use.
        fs::remove_all(root_);
        fs::create_directories(root_ / "ML-KI" / "Checkpoints");
        // Kept before setRoot replaces it, so that the destructor can give later tests the root
        // they expect. The cache is cleared on both changes, since an entry loaded under one root
        // would be wrong under the other.
        previousRoot_ = engine::Resources::root();
        engine::Resources::setRoot(root_);
        engine::Resources::clearCache();
        // Everything above Info lands in problems_, in order of arrival, while the success line is
        // counted by its exact text. A change to that text in the editor would leave saved_ at 0.
        engine::Log::setCapture([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) problems_.push_back(line);
            if (line == "Saved Checkpoints") ++saved_;
        });
    }
    ~RouteEditorTest() override {
        // The capture holds a pointer to this fixture, so it is taken out before the members it
        // writes to are destroyed.
        engine::Log::setCapture({});
        engine::Resources::setRoot(previousRoot_);
        engine::Resources::clearCache();
        // With an error code the removal reports a failure instead of throwing, and an exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Uses the path helper of the opponents' code, so the tests follow its naming. The helper's
    // result has no extension; ".json" is added here, which is why the editor's messages name the
    // file without it.
    fs::path file(int option) const {
        return root_ / (KIUtils::CreateCheckpointFilePath(AvailableMaps::Hills, 0, option) + ".json");
    }
    void writeRoute(int option, const RouteOption& list) { CheckpointWriterReader::SaveCheckpoints(file(option), list); }
    // Call this after writeRoute: the frame run here is what makes the editor load the files.
    // Autosave is turned off before that frame, so files change only when a test calls SaveAll.
    CheckpointEditor& editor() {
        auto& e = engine().createObject("CheckpointEditor").addComponent<CheckpointEditor>();
        e.autosave = false;
        engine().runFrame();
        return e;
    }
    // Parses the file again on each call, so a test sees what was really written and not what the
    // editor holds in memory.
    RouteOption onDisk(int option) const {
        return CheckpointWriterReader::ParseCheckpoints(readFile(file(option)), file(option).string());
    }

    fs::path root_, previousRoot_;
    std::vector<std::string> problems_;
    int saved_ = 0;
};

TEST_F(RouteEditorTest, OptionsAreSavedBackToTheFilesTheyCameFrom) {
    writeRoute(0, ring(6));
    // Leaves a gap at file 1. The editor's list is dense, so this route is option 1 in memory but
    // must keep file number 2.
    writeRoute(2, ring(7, 20.0f));
    CheckpointEditor& e = editor();
    ASSERT_EQ(e._checkpoints->size(), 2u);
    EXPECT_EQ(e.FileNumbers(), (std::vector<int>{0, 2}));
    ASSERT_EQ(e._checkpointMarkers[1].size(), 7u);
    e.Marker(1, 3)->object().transform().setPosition({25.0f, 2.0f, 30.0f});
    // The marker's new place reaches its checkpoint during a frame; saving without one would write
    // the old position.
    engine().runFrame();
    EXPECT_TRUE(e.SaveAll());
    // The success line comes once for the whole pass, not once for each of the two files.
    EXPECT_EQ(saved_, 1);
    EXPECT_TRUE(problems_.empty()) << problems_.front();
    EXPECT_FALSE(fs::exists(file(1))) << "option 1 is neither written nor reported";
    EXPECT_EQ(onDisk(2)[3].position, glm::vec3(25.0f, 2.0f, 30.0f)) << "the second loaded option goes to file 2";
    EXPECT_EQ(onDisk(0).size(), 6u);
}

TEST_F(RouteEditorTest, AMovedMarkerMovesItsCheckpointAndTheNormalsAroundItInTheSameFrame) {
    writeRoute(0, ring(6));
    CheckpointEditor& e = editor();
    // A copy, because the editor changes its lists in place; a reference would compare the new
    // normals with themselves.
    const RouteOption before = (*e._checkpoints)[0];
    // Moves marker 2 sideways by 10 m. The leg from 1 to 2 turns from (0, 0, 1) to about (0.71, 0,
    // 0.71) and the leg from 2 to 3 to about (-0.71, 0, 0.71), while the leg from 3 to 4 has both
    // ends where they were.
    e.Marker(0, 2)->object().transform().setPosition({10.0f, 1.0f, 20.0f});
    engine().runFrame();
    const RouteOption& after = (*e._checkpoints)[0];
    EXPECT_EQ(after[2].position, glm::vec3(10.0f, 1.0f, 20.0f));
    EXPECT_NE(after[1].normal, before[1].normal) << "the one before now points at the moved marker";
    EXPECT_NE(after[2].normal, before[2].normal);
    EXPECT_NEAR(glm::length(after[1].normal), 1.0f, 1e-5f);
    EXPECT_EQ(after[3].normal, before[3].normal);
    // The last checkpoint's normal points back at the first marker.
    EXPECT_NEAR(after[5].normal.z, -1.0f, 1e-5f);
}

TEST_F(RouteEditorTest, DropToFloorLandsJustAboveTheGroundOrOnlyClearsTheFlag) {
    ground(0.0f);
    writeRoute(0, ring(6));
    CheckpointEditor& e = editor();
    CheckpointMarker* marker = e.Marker(0, 1);
    marker->object().transform().setPosition({0.0f, 3.0f, 10.0f});
    marker->setToFloor = true;
    engine().runFrame();
    EXPECT_FALSE(marker->setToFloor);
    // The marker started 3 m up and ends 1 cm above the ground at height 0.
    EXPECT_NEAR(marker->object().transform().position().y, 0.01f, 1e-4f);
    // Over a hole deeper than the probe reaches.
    marker->object().transform().setPosition({100.0f, 3.0f, 10.0f});
    marker->setToFloor = true;
    engine().runFrame();
    EXPECT_FALSE(marker->setToFloor);
    // The request is used up even when no floor is found. Otherwise the marker would drop at some
    // later moment, when it was moved over ground again.
    EXPECT_EQ(marker->object().transform().position(), glm::vec3(100.0f, 3.0f, 10.0f));
}

TEST_F(RouteEditorTest, InsertionRenumbersAndMovesTheAlternativesThatFollow) {
    writeRoute(0, ring(6));
    RouteOption second = ring(6, 20.0f);
    second[1].conditionCheckpoint = true;
    // The pair is an option and an index in it. The insertion goes into option 0 before index 1,
    // so a reference to {0, 3} must become {0, 4} to keep naming the same checkpoint.
    second[1].conditionAlternativeCheckpoint = {0, 3};  // shifted by an insertion before 1
    second[2].conditionAlternativeCheckpoint = {0, 0};  // before the insertion point: stays
    second[3].conditionAlternativeCheckpoint = {1, 4};  // another option: stays
    writeRoute(1, second);
    CheckpointEditor& e = editor();

    // Requests in the order they are made. The three refused ones come first, so each meets option
    // 0 with its six checkpoints: before 0, before 6 (past the last index) and an option that does
    // not exist. Only the last request changes the list.
    struct Case {
        int32_t option, before;
        bool inserted;
    };
    for (const Case c : {Case{0, 0, false}, Case{0, 6, false}, Case{3, 1, false}, Case{0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " before " << c.before);
        const size_t size = (*e._checkpoints)[0].size();
        e.insertOption = c.option;
        e.insertBeforeIndex = c.before;
        e.insert = true;
        engine().runFrame();
        // The flag falls for refused requests too, so a bad one is not tried again in every frame.
        EXPECT_FALSE(e.insert);
        EXPECT_EQ((*e._checkpoints)[0].size(), size + (c.inserted ? 1 : 0));
    }
    const RouteOption& first = (*e._checkpoints)[0];
    // The neighbours stood at z = 0 and z = 10, so the new one stands at z = 5.
    EXPECT_EQ(first[1].position, glm::vec3(0.0f, 1.0f, 5.0f)) << "halfway between the first two";
    // Checkpoints and markers are separate lists joined by index; if only one were renumbered,
    // moving a marker would change the wrong checkpoint.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].index, static_cast<int32_t>(i));
        EXPECT_EQ(e.Marker(0, i)->index, static_cast<int32_t>(i));
    }
    engine().runFrame();
    const RouteOption& other = (*e._checkpoints)[1];
    EXPECT_EQ(other[1].conditionAlternativeCheckpoint.Item2, 4);
    EXPECT_EQ(other[2].conditionAlternativeCheckpoint.Item2, 0);
    EXPECT_EQ(other[3].conditionAlternativeCheckpoint.Item2, 4);
    EXPECT_NE(first[1].normal, glm::vec3(0.0f)) << "the next pass gives the new checkpoint its normal";
}

TEST_F(RouteEditorTest, AFailedWriteIsNamedTheOthersAreSavedAndTheNextPassRuns) {
    writeRoute(0, ring(6));
    writeRoute(1, ring(6, 20.0f));
    // Made by hand instead of through editor(), because this test needs autosave left on.
    auto& e = engine().createObject("CheckpointEditor").addComponent<CheckpointEditor>();
    engine().runFrame();
    // A folder where option 1's file was: the write cannot replace it.
    fs::remove(file(1));
    // The file is removed first, since a folder cannot be created under a name that is taken.
    fs::create_directory(file(1));
    // The change gives option 0 something new to write, so its file can show that the failure of
    // option 1 did not stop it.
    e.Marker(0, 2)->object().transform().setPosition({5.0f, 1.0f, 20.0f});
    // Frames for 11 s at one fixed step each, long enough for two autosave passes. The second
    // error is the proof that the first failure did not end the saving.
    engine().runFrames(static_cast<int>(11.0 / engine().time().fixedDeltaTime()));
    EXPECT_EQ(saved_, 0) << "\"Saved Checkpoints\" only when every option was written";
    ASSERT_EQ(problems_.size(), 2u) << "one error per pass, naming the file";
    EXPECT_NE(problems_[1].find("checkpoints_Alpha_Map_005_direction0_option1_json"), std::string::npos) << problems_[1];
    EXPECT_EQ(onDisk(0)[2].position, glm::vec3(5.0f, 1.0f, 20.0f));
    // A missing file is named as such and not created.
    fs::remove(file(1));
    problems_.clear();
    EXPECT_FALSE(e.SaveAll());
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_EQ(problems_[0], "The file ML-KI/Checkpoints/checkpoints_Alpha_Map_005_direction0_option1_json doesnt exist. Can't Save");
    EXPECT_FALSE(fs::exists(file(1)));
}

TEST_F(RouteEditorTest, ARouteFileThatDoesNotParseIsNamedAndNeverWrittenBack) {
    writeRoute(0, ring(6));
    {
        std::ofstream out(file(1));
        // The text starts like JSON but is not a route. It is short enough to compare byte for
        // byte at the end.
        out << "{ not a route";
    }
    CheckpointEditor& e = editor();
    EXPECT_EQ(e._checkpoints->size(), 1u);
    ASSERT_FALSE(problems_.empty());
    EXPECT_NE(problems_[0].find("option1_json"), std::string::npos);
    // The unreadable route never became an option, so it does not count as a failed save, and
    // saving leaves its text for someone to repair.
    EXPECT_TRUE(e.SaveAll());
    EXPECT_EQ(readFile(file(1)), "{ not a route");
}

TEST_F(RouteEditorTest, EachReleaseOfHInsertsWhereTheDriverStandsBeforeTheSameIndex) {
    writeRoute(0, ring(6));
    auto source = std::make_unique<engine::ScriptedInputSource>();
    // Taken before the source is moved into the input. The move hands over ownership but does not
    // relocate the object, so the reference stays good while the input lives.
    engine::ScriptedInputSource& script = *source;
    engine::Input input(std::move(source));
    engine().addSystem(input);
    auto& driver = engine().createObject("Driver");
    auto& e = engine().createObject("CheckpointEditor2").addComponent<CheckpointEditor2>();
    e.autosave = false;
    e.driver = driver.ref();
    e.insertBeforeIndex = 2;
    engine().runFrame();
    // Key events are scripted by frame number, so they are counted from here: H goes down at f + 1
    // for 2 frames, and again at f + 6, after the first five frames have run.
    const int64_t f = engine().time().frameCount;
    driver.transform().setPosition({3.0f, 1.0f, 12.0f});
    script.keyHold(f + 1, engine::Key::H, 2);
    engine().runFrames(5);
    driver.transform().setPosition({4.0f, 1.0f, 14.0f});
    script.keyHold(f + 6, engine::Key::H, 2);
    engine().runFrames(5);
    // A reference to the live list, so the sizes checked in the loop below follow each insertion.
    const RouteOption& list = (*e._checkpoints)[0];
    // Six loaded and two inserted. Both went in before index 2, so the second pushed the first on
    // to index 3.
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[2].position, glm::vec3(4.0f, 1.0f, 14.0f)) << "the newest stands first";
    EXPECT_EQ(list[3].position, glm::vec3(3.0f, 1.0f, 12.0f));
    // 0 to the size is allowed (the size appends); beyond it is ignored with a warning.
    for (const auto& [before, size] : {std::pair{8, 9u}, std::pair{10, 9u}, std::pair{0, 10u}}) {
        e.insertBeforeIndex = before;
        script.keyHold(engine().time().frameCount + 1, engine::Key::H, 2);
        engine().runFrames(5);
        EXPECT_EQ(list.size(), size) << "before " << before;
    }
    EXPECT_EQ(list[0].position, glm::vec3(4.0f, 1.0f, 14.0f));
    // The input is a local of this test while the engine belongs to the fixture and outlives it,
    // so it must be unregistered before it goes.
    engine().removeSystem(input);
}

// Stand-in opponents: the n-th one "drives" its lap in lap_s[n] (the last value for the rest).
class StubSpawner : public DebugMapTestKiSpawner {
public:
    // Must hold at least one value, since SpawnOne falls back on the last. The two lists below
    // record the fixed time of each spawn and removal for the tests to compare.
    std::vector<double> lap_s{12.0};
    std::vector<double> spawnedAt, removedAt;

protected:
    size_t Alive() const override { return alive_.size(); }
    // Stores the time at which the lap will be done instead of a car. With lap_s = {9, 4.5}, an
    // opponent spawned second at 5 s is stored as 9.5, and a third would take 4.5 s as well.
    void SpawnOne() override {
        const size_t n = spawnedAt.size();
        alive_.push_back(now() + lap_s[std::min(n, lap_s.size() - 1)]);
        spawnedAt.push_back(now());
        ++spawned_;
    }
    // Lap 1 is reached once the stored time has come. Nothing is removed here; that waits until
    // the spawner asks.
    int32_t LapOf(size_t i) const override { return now() >= alive_[i] ? 1 : 0; }
    // Erasing moves the later opponents down by one index, so a caller going through the list must
    // allow for that.
    void RemoveAt(size_t i) override {
        alive_.erase(alive_.begin() + static_cast<long>(i));
        removedAt.push_back(now());
        ++removed_;
    }

private:
    double now() const { return engine().time().fixedTime; }
    // The lap end time of each opponent still on the track, in spawn order.
    std::vector<double> alive_;
};

// The stand-in spawner on an editor that does not save.
class RouteSpawnerTest : public RouteEditorTest {
protected:
    // Runs no frame, so a test can still set lap times, the number of agents and the interval
    // before either component starts.
    std::pair<CheckpointEditor&, StubSpawner&> editorAndSpawner() {
        auto& e = engine().createObject("CheckpointEditor").addComponent<CheckpointEditor>();
        e.autosave = false;
        auto& spawner = engine().createObject("DebugMapTestKiSpawner").addComponent<StubSpawner>();
        spawner._checkpointEditor = engine::ComponentRef<CheckpointEditor>(&e);
        return {e, spawner};
    }
};

TEST_F(RouteSpawnerTest, TheSpawnerKeepsFiveOpponentsAndRemovesEachAtTheTickAfterItsLap) {
    writeRoute(0, ring(6));
    auto [e, spawner] = editorAndSpawner();
    spawner.lap_s = {27.0};  // a lap ends between two ticks: removal waits for the next one
    // 41 s take in the tick at 40 s but not the one at 45 s. The spawns fall at 0, 5, 10, 15, 20,
    // 35 and 40 s, which makes seven.
    engine().runFrames(static_cast<int>(41.0 / engine().time().fixedDeltaTime()));
    ASSERT_EQ(spawner.spawnedAt.size(), 7u);
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(spawner.spawnedAt[i] - spawner.spawnedAt[i - 1], 5.0, 0.05);
    EXPECT_EQ(spawner.checkpoints.get(), e._checkpoints.get()) << "the editor's own lists";
    // Five alive: nobody at the 25 s and 30 s ticks. The first (lap done at 27 s) goes at the 30 s
    // tick, the second (32 s) at the 35 s tick, the third (37 s) at 40 s, and each freed place
    // fills at the tick after.
    ASSERT_EQ(spawner.removedAt.size(), 3u);
    // Times are measured from the first spawn, so it does not matter how long after the engine's
    // start the first tick comes.
    const double t0 = spawner.spawnedAt[0];
    EXPECT_NEAR(spawner.removedAt[0] - t0, 30.0, 0.05);
    EXPECT_NEAR(spawner.removedAt[1] - t0, 35.0, 0.05);
    EXPECT_NEAR(spawner.removedAt[2] - t0, 40.0, 0.05);
    EXPECT_NEAR(spawner.spawnedAt[5] - t0, 35.0, 0.05);
    EXPECT_NEAR(spawner.spawnedAt[6] - t0, 40.0, 0.05);
}

TEST_F(RouteSpawnerTest, TwoLapsEndingInOneIntervalAreBothRemovedAtTheNextTick) {
    writeRoute(0, ring(6));
    auto [e, spawner] = editorAndSpawner();
    spawner.numberOfAgents = 2;
    spawner.timeBetweenSpawns = 5.0f;
    // The second lap ends at 5 + 4.5 = 9.5 s, so both wait for the tick at 10 s. Removing the
    // first shifts the second to its index, and a pass that then stepped on would miss it until 15
    // s.
    spawner.lap_s = {9.0, 4.5};  // spawned at 0 s and 5 s, both laps done at 9 and 9.5 s
    engine().runFrames(static_cast<int>(11.0 / engine().time().fixedDeltaTime()));
    ASSERT_EQ(spawner.removedAt.size(), 2u);
    // Both removals read the same fixed time, so the tolerance only covers floating point, not a
    // frame between them.
    EXPECT_NEAR(spawner.removedAt[0], spawner.removedAt[1], 1e-9) << "both at one tick";
    EXPECT_NEAR(spawner.removedAt[0] - spawner.spawnedAt[0], 10.0, 0.05);
}

TEST_F(RouteSpawnerTest, WithoutRouteOptionsTheSpawnerSaysSoAndSpawnsNobody) {
    // No route was written, so the editor finds an empty folder.
    auto [e, spawner] = editorAndSpawner();
    engine().runFrames(300);
    EXPECT_TRUE(spawner.spawnedAt.empty());
    ASSERT_FALSE(problems_.empty());
    EXPECT_NE(problems_.back().find("no route option"), std::string::npos) << problems_.back();
}

}  // namespace
