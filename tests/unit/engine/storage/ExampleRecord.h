// A record with every kind of field the storage JSON supports, shared by the storage tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace storage_test {

enum class Mode { A = 0, B = 1, C = 2 };

// Stands in for the game's vehicle list: unknown values must be refused on read.
enum class Car : std::uint8_t { Compact = 0, Buggy = 1, Truck = 2 };
inline bool isKnownEnumValue(Car car) { return static_cast<int>(car) <= static_cast<int>(Car::Truck); }

struct Result {
    int rank = 0;
    double time_s = 0.0;
    std::string map = "Hills";
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("rank", rank);
        v("time_s", time_s);
        v("map", map);
    }
    bool operator==(const Result&) const = default;
};

struct Nested {
    int level = 1;
    std::string label = "base";
    Result best;
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("level", level);
        v("label", label);
        v("best", best);
    }
    bool operator==(const Nested&) const = default;
};

// Field order is deliberately not alphabetical, so a sorted writer shows up.
struct Example {
    int coins = 0;
    std::string name = "x";
    Mode mode = Mode::A;
    std::vector<int> owned;
    Nested nested;
    bool flag = false;
    float volume = 0.7f;
    double ratio = 0.5;
    std::int64_t big = 0;
    std::vector<Car> cars{Car::Compact};
    std::vector<Result> results;
    std::array<int, 3> fixed{1, 2, 3};
    std::vector<bool> bits;
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("coins", coins);
        v("name", name);
        v("mode", mode);
        v("owned", owned);
        v("nested", nested);
        v("flag", flag);
        v("volume", volume);
        v("ratio", ratio);
        v("big", big);
        v("cars", cars);
        v("results", results);
        v("fixed", fixed);
        v("bits", bits);
    }
    bool operator==(const Example&) const = default;
};

}  // namespace storage_test
