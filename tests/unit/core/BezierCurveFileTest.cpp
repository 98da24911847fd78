// Reading ideal-line files: line ends, blank lines, the byte-order mark, the file's axes, the
// locale-free numbers and the errors that name the failing resource and line.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>

#include "core/BezierCurve.h"
#include "core/IdealLineError.h"
#include "core/InvariantFloat.h"
#include "engine/core/Resources.h"
#include "unit/core/IdealLineTestSupport.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace {

using namespace idealline_test;

constexpr const char* kThreeKnots =
    "1|2|3|4|5|6|7|8|9|10\n"
    "-1|0|0|-2|0|0|-3|0|0|11\n"
    "0|5|0|0|6|0|0|7|0|12\n";

std::unique_ptr<BezierCurve> fromText(const std::string& text) {
    return BezierCurve::GenerateFromText(text, "Maps/Test/Line", glm::vec3(0.0f), 10, 2, false);
}

std::string failureOf(const std::string& text) {
    try {
        fromText(text);
    } catch (const IdealLineError& e) {
        return e.what();
    }
    return "(no failure)";
}

void expectSameKnots(const BezierCurve& a, const BezierCurve& b) {
    ASSERT_EQ(a.knots.size(), b.knots.size());
    for (size_t i = 0; i < a.knots.size(); ++i) {
        EXPECT_EQ(a.knots[i]->Center, b.knots[i]->Center) << i;
        EXPECT_EQ(a.knots[i]->LeftHandle, b.knots[i]->LeftHandle) << i;
        EXPECT_EQ(a.knots[i]->RightHandle, b.knots[i]->RightHandle) << i;
        EXPECT_EQ(a.knots[i]->Weight, b.knots[i]->Weight) << i;
        EXPECT_EQ(a.knots[i]->Index, i);
    }
}

TEST(BezierCurveFile, LineEndsBlankLinesAndByteOrderMarkGiveTheSameKnots) {
    const auto reference = fromText(kThreeKnots);
    const std::string crlf = "1|2|3|4|5|6|7|8|9|10\r\n-1|0|0|-2|0|0|-3|0|0|11\r\n0|5|0|0|6|0|0|7|0|12\r\n";
    const std::string cr = "1|2|3|4|5|6|7|8|9|10\r-1|0|0|-2|0|0|-3|0|0|11\r0|5|0|0|6|0|0|7|0|12";
    const std::string blanks = "\n\n1|2|3|4|5|6|7|8|9|10\n\r\n  \n-1|0|0|-2|0|0|-3|0|0|11\n\n0|5|0|0|6|0|0|7|0|12\n\n";
    const std::string bom = std::string("\xEF\xBB\xBF") + kThreeKnots;
    for (const std::string& text : {crlf, cr, blanks, bom}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        expectSameKnots(*reference, *fromText(text));
    }
}

TEST(BezierCurveFile, FileTriplesBecomeGamePointsAndTheRingIsLinked) {
    const auto curve = fromText(kThreeKnots);
    const BezierKnot& k0 = *curve->knots[0];
    EXPECT_EQ(k0.LeftHandle, glm::vec3(2, 3, -1));
    EXPECT_EQ(k0.Center, glm::vec3(5, 6, -4));
    EXPECT_EQ(k0.RightHandle, glm::vec3(8, 9, -7));
    EXPECT_EQ(k0.Weight, 10.0f);
    EXPECT_EQ(k0.curve, curve.get());

    ASSERT_EQ(curve->GetSplineCount(), 3);
    EXPECT_EQ(curve->knots[0]->PrevKnot, curve->knots[2].get());
    EXPECT_EQ(curve->knots[2]->NextKnot, curve->knots[0].get());
    const BezierSpline& last = *curve->splines[2];
    EXPECT_EQ(last.Index, 2);
    EXPECT_EQ(last.StartKnot, curve->knots[2].get());
    EXPECT_EQ(last.EndKnot, curve->knots[0].get());
    EXPECT_EQ(last.NextSpline, curve->splines[0].get());
    EXPECT_EQ(curve->splines[0]->PrevSpline, &last);
    // 10 inner samples: 12 points at t = k/11, 11 distances; 2 reduced inner samples: 4 points.
    EXPECT_EQ(last.SubPoints.size(), 12u);
    EXPECT_EQ(last.SubDistances.size(), 11u);
    EXPECT_EQ(last.SubPointsReducedResolution.size(), 4u);
    EXPECT_EQ(last.SubPoints.front(), curve->knots[2]->Center);
    EXPECT_EQ(last.SubPoints.back(), curve->knots[0]->Center);
}

TEST(BezierCurveFile, OriginShiftsEveryKnotPoint) {
    const auto curve = BezierCurve::GenerateFromText(kThreeKnots, "x", glm::vec3(100, 0, -5), 10, 2, false);
    EXPECT_EQ(curve->knots[0]->Center, glm::vec3(105, 6, -9));
    EXPECT_EQ(curve->knots[0]->LeftHandle, glm::vec3(102, 3, -6));
    EXPECT_EQ(curve->knots[0]->RightHandle, glm::vec3(108, 9, -12));
}

TEST(BezierCurveFile, MalformedFilesFailNamingTheResourceAndLine) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"one knot", "1|2|3|4|5|6|7|8|9|10\n", {"Bezier-Curve with less than 2 Knots is too short to handle"}},
        {"empty", "\r\n\n", {"Bezier-Curve with less than 2 Knots is too short to handle"}},
        {"nine fields", "1|2|3|4|5|6|7|8|9|10\n\n1|2|3|4|5|6|7|8|9\n", {"Maps/Test/Line", "line 3", "10 fields"}},
        {"eleven fields", "1|2|3|4|5|6|7|8|9|10|11\n1|2|3|4|5|6|7|8|9|10\n", {"line 1", "10 fields"}},
        {"word", "1|2|3|4|5|6|7|8|9|10\r\n1|2|3|4|x|6|7|8|9|10\r\n", {"line 2", "field 5", "'x'"}},
        {"comma decimal", "1|2|3|4|5|6|7|8|9|10\n1,5|2|3|4|5|6|7|8|9|10\n", {"line 2", "field 1", "'1,5'"}},
        {"inf", "1|2|3|4|5|6|7|8|9|10\n1|2|3|inf|5|6|7|8|9|10\n", {"line 2", "field 4"}},
        {"nan", "1|2|3|4|5|6|7|8|9|nan\n1|2|3|4|5|6|7|8|9|10\n", {"line 1", "field 10"}},
        {"empty field", "1|2|3|4|5|6|7|8|9|10\n1|2||4|5|6|7|8|9|10\n", {"line 2", "field 3"}},
        {"beyond float", "1|2|3|4|5|6|7|8|9|10\n1|2|3|4|5|6|7|8|9|1e60\n", {"line 2", "field 10"}},
    };
    for (const auto& c : cases) {
        const std::string message = failureOf(c.text);
        for (const std::string& part : c.expected) {
            EXPECT_NE(message.find(part), std::string::npos) << c.name << ": " << message;
        }
    }
}

TEST(InvariantFloat, ReadsOnlyFiniteDecimalNumbersWithAPoint) {
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"12.5", 12.5f},   {"-0.25", -0.25f}, {"+3", 3.0f},       {" 7 ", 7.0f},      {"1e-3", 0.001f},
        {"2E2", 200.0f},   {".5", 0.5f},      {"1,5", std::nullopt}, {"1.5x", std::nullopt}, {"", std::nullopt},
        {"inf", std::nullopt}, {"-Infinity", std::nullopt}, {"NaN", std::nullopt}, {"+-1", std::nullopt},
        {"0x10", std::nullopt}, {"1e39", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInvariantFloat(c.text), c.value) << "'" << c.text << "'";
}

// A numpunct with the German separators: a stream-based reader would take "1.5" as 15 or stop at the point.
struct GermanNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(InvariantFloat, AGermanLocaleDoesNotChangeANumber) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GermanNumbers));
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Present on some machines only; the C++ locale above is always in force.
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    EXPECT_EQ(parseInvariantFloat("1.5"), 1.5f);
    EXPECT_EQ(parseInvariantFloat("1,5"), std::nullopt);
    const auto curve = fromText("0.5|1.25|-2.75|4|5|6|7|8|9|10.5\n1|2|3|4|5|6|7|8|9|10\n");
    EXPECT_EQ(curve->knots[0]->LeftHandle, glm::vec3(1.25f, -2.75f, -0.5f));
    EXPECT_EQ(curve->knots[0]->Weight, 10.5f);

    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

class BezierCurveResourceTest : public ::testing::Test {
protected:
    BezierCurveResourceTest() : previousRoot_(engine::Resources::root()) { engine::Resources::setRoot(assets_.path()); }
    ~BezierCurveResourceTest() override { engine::Resources::setRoot(previousRoot_); }

    storage_test::TempFolder assets_;
    std::filesystem::path previousRoot_;
};

TEST_F(BezierCurveResourceTest, LoadsByPathWithoutExtension) {
    std::filesystem::create_directories(assets_.path() / "Maps/Oval");
    std::ofstream(assets_.path() / "Maps/Oval/BezierCurve_Direction_0_Option_0.txt") << fileText(ringKnots(8, 50.0f), "\r\n");
    const auto curve =
        BezierCurve::GenerateFromFile("Maps/Oval/BezierCurve_Direction_0_Option_0", glm::vec3(0.0f), 10, 2, true);
    EXPECT_EQ(curve->GetSplineCount(), 8);
}

TEST_F(BezierCurveResourceTest, AMissingResourceFailsNamingIt) {
    try {
        BezierCurve::GenerateFromFile("Maps/Nowhere/BezierCurve_Direction_1_Option_1", glm::vec3(0.0f), 10, 2, false);
        FAIL() << "no failure";
    } catch (const IdealLineError& e) {
        EXPECT_NE(std::string(e.what()).find("Maps/Nowhere/BezierCurve_Direction_1_Option_1"), std::string::npos);
    }
}

}  // namespace
