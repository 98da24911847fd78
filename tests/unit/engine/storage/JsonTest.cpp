// Record JSON: declaration order, enums as integers, exact number round trips, and the
// keep-what-you-cannot-read rules for missing, unknown, wrong-typed and unparsable input.
#include "engine/storage/Json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "unit/engine/storage/ExampleRecord.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace storage_test {
namespace {

using engine::LogLevel;
using engine::storage::fromJson;
using engine::storage::fromJsonString;
using engine::storage::Json;
using engine::storage::JsonStyle;
using engine::storage::toJson;
using engine::storage::toJsonString;

// Gives every top-level field a value other than its default, so a field the writer or reader
// drops shows up as a difference. Of the nested record only label stays at "base".
Example changedExample() {
    Example e;
    e.coins = 250;
    e.name = "Ana";
    e.mode = Mode::C;
    e.owned = {4, 5};
    e.nested.level = 3;
    e.nested.best = {2, 61.25, "Port"};
    e.flag = true;
    e.volume = 0.3f;
    e.ratio = 0.1;
    // The smallest 64-bit value. Its magnitude is one above the largest positive value, so code
    // that wrote the sign first and then negated the number would overflow here.
    e.big = std::numeric_limits<std::int64_t>::min();
    e.cars = {Car::Truck, Car::Buggy};
    e.results = {{1, 59.5, "Desert"}, {4, 70.0, "Hills"}};
    e.fixed = {7, 8, 9};
    e.bits = {true, false, true};
    return e;
}

TEST(StorageJson, WritesFieldsInDeclarationOrderWithEnumsAsIntegers) {
    const Example record = changedExample();
    // Compares the whole text, so order, spacing and number form all count. Mode::C appears as 2
    // and the two cars as [2,1]. The float 0.3f must come out as 0.3, not as the longer decimal of
    // its value widened to double, and 70.0 keeps its ".0".
    EXPECT_EQ(toJsonString(record),
              R"({"coins":250,"name":"Ana","mode":2,"owned":[4,5],)"
              R"("nested":{"level":3,"label":"base","best":{"rank":2,"time_s":61.25,"map":"Port"}},)"
              R"("flag":true,"volume":0.3,"ratio":0.1,"big":-9223372036854775808,"cars":[2,1],)"
              R"("results":[{"rank":1,"time_s":59.5,"map":"Desert"},{"rank":4,"time_s":70.0,"map":"Hills"}],)"
              R"("fixed":[7,8,9],"bits":[true,false,true]})");
}

TEST(StorageJson, RoundTripsEveryFieldInBothStyles) {
    const Example written = changedExample();
    for (JsonStyle style : {JsonStyle::Compact, JsonStyle::Pretty}) {
        const std::string text = toJsonString(written, style);
        Example read;
        // Captures the log from here on, because a read in which every field fits must not log
        // anything.
        LogCapture log;
        ASSERT_TRUE(fromJsonString(read, text)) << text;
        EXPECT_TRUE(read == written) << text;
        EXPECT_TRUE(log.lines.empty()) << text;
        // No string in the record holds a line break, so a newline in the text can only come from
        // the pretty layout.
        EXPECT_EQ(text.find('\n') != std::string::npos, style == JsonStyle::Pretty);
    }
}

// One field of each floating-point width. There is no operator== because the tests using it
// compare bits or text.
struct Numbers {
    float f = 0.0f;
    double d = 0.0;
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("f", f);
        v("d", d);
    }
};

template <class T>
bool sameBits(T a, T b) {
    // Compares bytes because == treats -0.0 and 0.0 as equal and would let a lost sign pass.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

Numbers roundTrip(const Numbers& in) {
    // Starts both fields at -1, a value none of the listed cases uses, so a field that was never
    // read cannot pass for a correct zero.
    Numbers out{-1.0f, -1.0};
    EXPECT_TRUE(fromJsonString(out, toJsonString(in)));
    return out;
}

TEST(StorageJson, FloatsAndDoublesReadBackBitForBit) {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    // Edge values: the smallest normal and subnormal numbers, both ends of the range and negative
    // zero. 16777217 is 2^24 + 1 and 9007199254740993 is 2^53 + 1, each one past where its type
    // holds every integer, so the literals themselves already round to the even neighbour below.
    const std::vector<Numbers> cases = {
        {0.7f, 0.7},       {0.1f, 0.1},         {1.0f / 3.0f, 1.0 / 3.0}, {F::min(), D::min()},
        {F::denorm_min(), D::denorm_min()},     {F::max(), D::max()},     {-0.0f, -0.0},
        {16777217.0f, 9007199254740993.0},      {-123456.789f, 1e-300},   {F::lowest(), D::lowest()},
    };
    for (const Numbers& in : cases) {
        const Numbers out = roundTrip(in);
        EXPECT_TRUE(sameBits(out.f, in.f)) << toJsonString(in);
        EXPECT_TRUE(sameBits(out.d, in.d)) << toJsonString(in);
    }
    // Random bit patterns find the rare floats whose shortest decimal rounds badly through double.
    std::mt19937 random(1234);
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = random();
        float f;
        // Copies the 32 random bits into the float unchanged, which reaches either sign, every
        // exponent and the subnormals. Converting the integer by value would only give whole
        // numbers.
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaNs are written as null and cannot come back, so they are skipped.
        if (!std::isfinite(f)) continue;
        const Numbers out = roundTrip({f, 0.0});
        // Stops at the first mismatch instead of reporting thousands, and prints the bits needed
        // to rebuild the float.
        ASSERT_TRUE(sameBits(out.f, f)) << "bits " << bits << " text " << toJsonString(Numbers{f, 0.0});
    }
}

TEST(StorageJson, FloatsAreWrittenShortAndNonFiniteAsNull) {
    EXPECT_EQ(toJsonString(Numbers{0.7f, 0.7}), R"({"f":0.7,"d":0.7})");
    // JSON has no notation for NaN or infinity. Reading such a null back counts as a wrong type:
    // the field keeps its value and a warning names it, as the "ratio":null case below shows.
    EXPECT_EQ(toJsonString(Numbers{std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<double>::infinity()}),
              R"({"f":null,"d":null})");
}

struct KeepCase {
    const char* text;
    std::function<void(Example&)> expectedChange;  // applied to a default record
    // Paths as the log must show them, with dots for nested records and an index for list entries.
    // The number of paths is also the exact number of warnings expected.
    std::vector<std::string> warnedFields;
};

TEST(StorageJson, ReadOverwritesOnlyReadableFieldsAndNamesTheOthers) {
    const auto none = [](Example&) {};
    // Unknown keys pass silently, while a known field that does not fit is warned about. 2.5 is
    // not cut down to an int, and 3000000000 is above the int limit of 2147483647. 3.40282356e38
    // lies just above the largest float but still rounds to it; -3.4028236e38 is past the halfway
    // point and is refused. A list entry with one bad field is dropped whole and warned about
    // twice, for the field and for the entry. A fixed array needs its exact length.
    const std::vector<KeepCase> cases = {
        {R"({"coins":250})", [](Example& e) { e.coins = 250; }, {}},
        {R"({})", none, {}},
        {R"({"speed":9,"coins":5,"nested":{"colour":"red"}})", [](Example& e) { e.coins = 5; }, {}},
        {R"({"coins":"lots","name":"Ana"})", [](Example& e) { e.name = "Ana"; }, {"coins"}},
        {R"({"coins":2.5})", none, {"coins"}},
        {R"({"coins":3000000000})", none, {"coins"}},
        {R"({"volume":1})", [](Example& e) { e.volume = 1.0f; }, {}},
        {R"({"volume":1e300,"ratio":null,"flag":1})", none, {"volume", "ratio", "flag"}},
        {R"({"volume":3.40282356e38})", [](Example& e) { e.volume = std::numeric_limits<float>::max(); }, {}},
        {R"({"volume":-3.4028236e38})", none, {"volume"}},
        {R"({"name":7,"mode":"B"})", none, {"name", "mode"}},
        {R"({"nested":{"label":"top","level":"high"}})", [](Example& e) { e.nested.label = "top"; }, {"nested.level"}},
        {R"({"nested":[1]})", none, {"nested"}},
        {R"({"nested":{"best":{"rank":true,"map":"Port"}}})", [](Example& e) { e.nested.best.map = "Port"; },
         {"nested.best.rank"}},
        // A list keeps its readable entries; one with none readable stays as it was.
        {R"({"owned":[1,"two",3]})", [](Example& e) { e.owned = {1, 3}; }, {"owned[1]"}},
        {R"({"cars":[2,1]})", [](Example& e) { e.cars = {Car::Truck, Car::Buggy}; }, {}},
        {R"({"cars":[1,7]})", [](Example& e) { e.cars = {Car::Buggy}; }, {"cars[1]"}},
        {R"({"cars":[-1]})", none, {"cars[0]", "cars"}},
        {R"({"cars":{"0":1}})", none, {"cars"}},
        {R"({"results":[{"rank":2},{"rank":"x","map":"Port"}]})",
         [](Example& e) { e.results = {{2, 0.0, "Hills"}}; }, {"results[1].rank", "results[1]"}},
        {R"({"results":[{"rank":2},5]})", [](Example& e) { e.results = {{2, 0.0, "Hills"}}; }, {"results[1]"}},
        {R"({"fixed":[9,9]})", none, {"fixed"}},
        {R"({"fixed":[7,8,9]})", [](Example& e) { e.fixed = {7, 8, 9}; }, {}},
        {R"({"big":9223372036854775807,"bits":[false,true]})",
         [](Example& e) {
             // The largest value that fits; the last case is one higher and must be refused, not
             // wrapped to a negative number.
             e.big = std::numeric_limits<std::int64_t>::max();
             e.bits = {false, true};
         },
         {}},
        {R"({"big":9223372036854775808})", none, {"big"}},
    };
    for (const KeepCase& c : cases) {
        Example read;
        Example expected;
        c.expectedChange(expected);
        LogCapture log;
        // The result is true even when every field was refused. It says that the text held an
        // object, not that all of it was used.
        EXPECT_TRUE(fromJsonString(read, c.text)) << c.text;
        EXPECT_TRUE(read == expected) << c.text << " read as " << toJsonString(read);
        EXPECT_EQ(log.count(LogLevel::Warning), c.warnedFields.size()) << c.text;
        // Together with the count above, this shows that nothing was logged at another level.
        EXPECT_EQ(log.lines.size(), c.warnedFields.size()) << c.text;
        // The quotes make the match exact: 'cars' is not found inside 'cars[0]', so the case that
        // expects both needs two separate messages.
        for (const std::string& field : c.warnedFields)
            EXPECT_TRUE(log.contains(LogLevel::Warning, "'" + field + "'")) << c.text << " should name " << field;
    }
}

TEST(StorageJson, TextThatIsNotAnObjectKeepsDefaultsAndLogsAnError) {
    // Covers empty and cut-off text, text after the object, valid JSON of another kind and bytes
    // that are not UTF-8. 1e400 is beyond the range of a double and fails the whole text, whereas
    // 1e300 for a float field above costs only that field.
    const std::vector<std::string> texts = {
        "", "   ", "{", R"({"coins": 5,})", "not json", R"({"coins":5} trailing)", "[1,2]", "42", "null",
        "\xff\xfe{}", R"({"name":"\xc3"})", R"({"ratio":1e400})",
    };
    for (const std::string& text : texts) {
        Example read;
        LogCapture log;
        EXPECT_FALSE(fromJsonString(read, text)) << text;
        // Some texts hold a readable "coins":5 before the fault, so no field may be set until the
        // whole text has parsed.
        EXPECT_TRUE(read == Example{}) << text;
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << text;
    }
}

TEST(StorageJson, AJsonValueThatIsNotAnObjectIsRefused) {
    Example read;
    LogCapture log;
    // The value is already parsed, so the refusal is logged as a warning, not as the error that
    // unusable text gives.
    EXPECT_FALSE(fromJson(read, Json::array({1, 2})));
    EXPECT_TRUE(read == Example{});
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

TEST(StorageJson, InvalidUtf8InAStringIsReplacedNotFatal) {
    Example written;
    // The byte 0xFF never occurs in valid UTF-8.
    written.name = "Ana\xff";
    std::string text;
    ASSERT_NO_THROW(text = toJsonString(written));
    Example read;
    ASSERT_TRUE(fromJsonString(read, text)) << text;
    // The bad byte became the three bytes of U+FFFD when written, so the name comes back as six
    // bytes instead of four. The original byte is lost.
    EXPECT_EQ(read.name, "Ana\xef\xbf\xbd");  // U+FFFD
}

TEST(StorageJson, ToJsonGivesAnOrderedObject) {
    const Json json = toJson(changedExample());
    std::vector<std::string> keys;
    // Collects the keys in the order the object iterates them. A sorted object would start with
    // "big".
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"coins", "name", "mode", "owned", "nested", "flag", "volume", "ratio",
                                              "big", "cars", "results", "fixed", "bits"}));
}

}  // namespace
}  // namespace storage_test
