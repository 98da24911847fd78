// The lap-time collector's printed blocks: when they come and which times each block covers.
#include "prototypes/LapTimeCollector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

// Feeds lap times to a LapTimeCollector and reads its output back as captured log lines. The
// capture is installed before the collector is created, and lines collects the output in order.
// block() then finds a heading in that list and returns the three values below it, which the tests
// compare as text.
class LapTimeCollectorTest : public ::testing::Test {
protected:
    LapTimeCollectorTest() {
        engine::Log::setCapture([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
        // The object's name ends up in the printed headings, so the expected strings contain
        // "Hills".
        collector = &engine_.createObject("Hills").addComponent<LapTimeCollector>();
    }
    // The member lines is destroyed before engine_, so the capture must be gone by then or a late
    // log line would be written into a dead vector.
    ~LapTimeCollectorTest() override { engine::Log::setCapture(nullptr); }

    // The three values logged after the block heading `heading` in the print starting at `from`.
    std::vector<std::string> block(size_t from, const std::string& heading) const {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i] == heading) {
                const size_t first = heading.find("ALL") != std::string::npos ? i + 1 : i + 2;  // name line after the others
                return {lines[first], lines[first + 1], lines[first + 2]};
            }
        // A missing heading gives an empty vector, which fails the caller's comparison with three
        // strings.
        return {};
    }

    engine::Engine engine_{engine::EngineOptions{}};
    LapTimeCollector* collector = nullptr;
    std::vector<std::string> lines;
};

TEST_F(LapTimeCollectorTest, TwelveTimesPrintAfterTheSixthAndTwelfthWithTheFirstAndCurrentBlocks) {
    std::vector<size_t> printsAt;
    for (int i = 1; i <= 12; ++i) {
        const size_t before = lines.size();
        collector->saveLapTime(static_cast<float>(10 * i));  // 10, 20, ... 120
        if (lines.size() != before) printsAt.push_back(static_cast<size_t>(i));
    }
    EXPECT_EQ(printsAt, (std::vector<size_t>{6, 12}));
    size_t second = 0;
    // Both prints contain this heading. Running to the end without a break leaves the index of the
    // last one, the print after the twelfth time.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "-------RESULT_ALL_Hills-------") second = i;
    ASSERT_GT(second, 0u);
    EXPECT_EQ(block(second, "-------RESULT_ALL_Hills-------"),
              (std::vector<std::string>{"Avg Time: 65", "Max Time: 120", "Min Time: 10"}));
    // The first six times, 10 to 60, average 35, and the current six, 70 to 120, average 95.
    // Headings are matched exactly, and this one ends with one dash more than the other two.
    EXPECT_EQ(block(second, "-------RESULT_FIRST_Hills--------"),
              (std::vector<std::string>{"Avg Time: 35", "Max Time: 60", "Min Time: 10"}));
    EXPECT_EQ(block(second, "-------RESULT_CURRENT_Hills-------"),
              (std::vector<std::string>{"Avg Time: 95", "Max Time: 120", "Min Time: 70"}));
    EXPECT_EQ(lines.back(), "----------------------------");
}

TEST_F(LapTimeCollectorTest, FewerThanOneCarPerTrackNeverPrints) {
    for (int cars : {0, -3}) {
        collector->carsPerTrack = cars;
        lines.clear();
        for (int i = 0; i < 5; ++i) collector->saveLapTime(1.0f);
        // Called directly as well, since the guard has to hold in the print itself and not just
        // when a time is saved.
        collector->printResults();
        EXPECT_TRUE(lines.empty()) << cars;
    }
}

}  // namespace
