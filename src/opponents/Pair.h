// The game's own two-item record: a crossing line's end points, or a route jump's
// (option, checkpoint). Route look-ups that only return two numbers use std::pair instead.
#pragma once

#include <utility>

template <typename T1, typename T2>
class Pair {
public:
    Pair() = default;
    Pair(T1 item1, T2 item2) : Item1(std::move(item1)), Item2(std::move(item2)) {}

    T1 Item1{};
    T2 Item2{};

    bool operator==(const Pair&) const = default;
};
