// List helpers shared by the menus and the game flow: shuffles and random start grids, drawn from
// the run's seeded generator so the same seed gives the same grid.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Engine.h"

class MenuPiplineUtils {
public:
    // The numbers 0 to n - 1 in a random order.
    static std::vector<int> GenerateRandomVersusStartPositions(int n);

    // Shuffles in place: for i = 0 .. n - 2 swap a[i] with a[R(i, n)].
    template <typename T>
    static void Shuffle(std::vector<T>& a) {
        auto& random = engine::Engine::current().random();
        const int n = static_cast<int>(a.size());
        for (int i = 0; i + 1 < n; ++i) std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(random.range(i, n))]);
    }
};
