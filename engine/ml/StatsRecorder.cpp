/*
 * Keeps one running summary per name in a vector, found by linear search. add updates count, sum
 * and latest value together, whatever the aggregation, and StatSummary::value picks the figure on
 * reading.
 */
#include "engine/ml/StatsRecorder.h"

#include <algorithm>

namespace engine {

double StatSummary::value() const {
    if (count == 0) return 0.0;
    switch (aggregation) {
        case StatAggregation::Average: return sum / count;
        case StatAggregation::MostRecent: return mostRecent;
        case StatAggregation::Sum: return sum;
    }
    return 0.0;
}

void StatsRecorder::add(std::string_view name, double value, StatAggregation aggregation) {
    auto it = std::find_if(stats_.begin(), stats_.end(), [name](const StatSummary& s) { return s.name == name; });
    if (it == stats_.end()) {
        stats_.push_back({std::string(name), aggregation, 0, 0.0, 0.0});
        // push_back may reallocate and so invalidate the old iterator.
        it = stats_.end() - 1;
    }
    ++it->count;
    it->sum += value;
    it->mostRecent = value;
}

const StatSummary* StatsRecorder::find(std::string_view name) const {
    auto it = std::find_if(stats_.begin(), stats_.end(), [name](const StatSummary& s) { return s.name == name; });
    // The pointer refers into stats_, so adding a new name or clearing can leave it dangling.
    return it == stats_.end() ? nullptr : &*it;
}

double StatsRecorder::value(std::string_view name) const {
    const StatSummary* s = find(name);
    return s ? s->value() : 0.0;
}

int StatsRecorder::count(std::string_view name) const {
    const StatSummary* s = find(name);
    return s ? s->count : 0;
}

}  // namespace engine
