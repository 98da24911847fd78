// Recording a pose per frame and replaying it: the file's numbers are the same in every locale,
// a replay reproduces the recorded poses exactly, and broken files end the replay with one error
// naming the file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "prototypes/FileToPathTransformer.h"
#include "prototypes/PathNumbers.h"
#include "prototypes/PathToFileStorer.h"
#include "support/EngineFixture.h"

namespace {

// Records an object's pose to a text file, replays it on another object and feeds the replay
// damaged files. PathToFileStorer writes and FileToPathTransformer reads, both advancing as the
// engine runs frames, and the file on disk is the only link between them. This facet supplies
// number punctuation in which 1234.5 prints as 1.234,5. One test installs it globally to show that
// the file format ignores it.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class PathRecordingTest : public testsupport::EngineFixture {
protected:
    PathRecordingTest() {
        // Process id and test name keep tests that run at the same time from sharing a file.
        file_ = std::filesystem::temp_directory_path() /
                ("tiltrally-path-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        engine::Log::setCapture([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors_.push_back(line);
        });
    }
    ~PathRecordingTest() override {
        // errors_ is destroyed before the base fixture, so the capture that writes to it is
        // released first.
        engine::Log::setCapture({});
        std::filesystem::remove(file_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // replay opens it. Binary mode keeps line ends as given.
    void write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path file_;
    std::vector<std::string> errors_;
};

TEST_F(PathRecordingTest, ARecordingReplaysExactlyUnderACommaDecimalLocale) {
    // The locale owns the facet and deletes it. The call returns the former global locale, needed
    // for the restore at the end.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed; the C++ locale above always is

    auto& car = engine().createObject("Car");
    auto& recorder = car.addComponent<PathToFileStorer>();
    recorder.filePath = file_.string();
    std::vector<PathPose> recorded;
    std::vector<glm::quat> rotations;
    // The recording writes its first line at once, then one per frame.
    for (int i = 0; i < 5; ++i) {
        // 0.1 steps have no exact binary form, and -1234.5678 has enough digits for a thousands
        // separator, so rounding or grouping in the file would show up.
        const glm::vec3 position(1.5f + 0.1f * i, 0.25f, -1234.5678f + i);
        car.transform().setPositionAndRotation(position, engine::math::fromEuler(10.0f * i, 33.3f, 1.5f));
        // The angles are read back from the quaternion, since that is what the object holds, and
        // may differ from those passed in.
        recorded.push_back({engine::math::toEuler(car.transform().rotation()), position});
        rotations.push_back(car.transform().rotation());
        if (i == 0) {
            recorder.startRecording();
            recorder.startRecording();  // a second call keeps the one recording
        } else {
            engine().runFrame();
        }
    }
    recorder.stopRecording();
    // A frame after the stop must add no line. One line at the start and four frames make the 5
    // counted below.
    engine().runFrame();

    const std::string text = read();
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 5u) << "one line per frame, one recording";

    auto& ghost = engine().createObject("Ghost");
    auto& replay = ghost.addComponent<FileToPathTransformer>();
    replay.filePath = file_.string();
    for (size_t i = 0; i < recorded.size(); ++i) {
        engine().runFrame();
        SCOPED_TRACE(i);
        EXPECT_EQ(ghost.transform().position(), recorded[i].position);
        // Rotations pass through Euler angles on the way, so they are compared within a small
        // angle, while positions must match exactly.
        EXPECT_LT(engine::math::angle(ghost.transform().rotation(), rotations[i]), 1e-3f);
    }
    EXPECT_TRUE(errors_.empty());

    // The checks above do not abort the test, so a failed one still gets here and later tests find
    // both locales as they were.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

TEST_F(PathRecordingTest, ReplayLoopsAndStopsAtABadLineNamingIt) {
    write("0;0;0;1;2;3\n0;0;0;4;5;6\n");
    auto& ghost = engine().createObject("Ghost");
    ghost.addComponent<FileToPathTransformer>().filePath = file_.string();
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        engine().runFrame();
        xs.push_back(ghost.transform().position().x);
    }
    EXPECT_NE(std::count(xs.begin(), xs.end(), 1.0f), 0) << "the path plays again after its end";
    // x = 4 comes once per pass through the two lines, so seeing it twice proves a second pass.
    EXPECT_GE(std::count(xs.begin(), xs.end(), 4.0f), 2);
    EXPECT_TRUE(errors_.empty());
    // The looping replay has to be gone before its file is overwritten with broken text, or its
    // errors would mix with those counted below.
    ghost.destroy();
    engine().runFrame();

    // Line numbers start at 1. The faults are a decimal comma, a missing field, a trailing
    // separator, a value that is not finite and a blank line.
    const struct {
        const char* text;
        int line;
    } broken[] = {{"0;0;0;1;2;3\n0;0;0;1,5;2;3\n", 2}, {"0;0;0;1;2\n", 1}, {"0;0;0;1;2;3;\n", 1},
                  {"0;0;0;1;2;nan\n", 1},              {"0;0;0;1;2;3\n\n", 2}};
    for (const auto& c : broken) {
        SCOPED_TRACE(c.text);
        errors_.clear();
        write(c.text);
        auto& other = engine().createObject("Broken");
        auto& replay = other.addComponent<FileToPathTransformer>();
        replay.filePath = file_.string();
        // Five frames are more than any of these files has lines, so a replay that started over
        // would log a second error.
        for (int i = 0; i < 5; ++i) engine().runFrame();
        EXPECT_TRUE(replay.Failed());
        ASSERT_EQ(errors_.size(), 1u) << "one error, and the replay does not start again";
        EXPECT_NE(errors_[0].find(file_.string() + ":" + std::to_string(c.line)), std::string::npos) << errors_[0];
        other.destroy();
    }
}

// A missing file fails for good after one message. An empty file is no failure, unlike a blank
// line inside a path.
TEST_F(PathRecordingTest, AMissingFileIsOneErrorAndAnEmptyOneReopensQuietly) {
    auto& missing = engine().createObject("Missing");
    auto& replay = missing.addComponent<FileToPathTransformer>();
    replay.filePath = (file_.string() + ".absent");
    engine().runFrames(3);
    EXPECT_TRUE(replay.Failed());
    EXPECT_EQ(errors_.size(), 1u);

    errors_.clear();
    write("");
    auto& empty = engine().createObject("Empty");
    auto& emptyReplay = empty.addComponent<FileToPathTransformer>();
    emptyReplay.filePath = file_.string();
    engine().runFrames(3);
    EXPECT_FALSE(emptyReplay.Failed());
    EXPECT_TRUE(errors_.empty());
}

TEST(PathNumbers, LinesReadBackBitForBit) {
    const PathPose pose{{359.99997f, 0.1f, 1e-7f}, {-0.0f, 3.4028235e38f, 123456.79f}};
    // The added carriage return stands for a file with Windows line ends, which must parse the
    // same.
    const auto back = parsePathLine(formatPathLine(pose) + "\r");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->eulerDegrees, pose.eulerDegrees);
    EXPECT_EQ(back->position, pose.position);
}

}  // namespace
