/*
 * Indices are sorted instead of the rewards, so results land in input order while runs of equal
 * rewards share one rank.
 */
#include "engine/ml/trainer/RankShaping.h"

#include <algorithm>
#include <numeric>

namespace engine {

std::vector<double> centredRanks(std::span<const double> fitness) {
    const size_t n = fitness.size();
    std::vector<double> shaped(n, 0.0);
    // With one entry the divisor n - 1 would be zero.
    if (n < 2) return shaped;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fitness[a] < fitness[b]; });
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j + 1 < n && fitness[order[j + 1]] == fitness[order[i]]) ++j;
        const double rank = 0.5 * static_cast<double>(i + j);  // shared by the tie i..j
        // Rewards 5, 1, 5 become 0.25, -0.5, 0.25.
        for (size_t k = i; k <= j; ++k) shaped[order[k]] = rank / static_cast<double>(n - 1) - 0.5;
        i = j + 1;
    }
    return shaped;
}

}  // namespace engine
