// Named training statistics ("Custom/AverageVelocity" ...), gathered over a summary period and
// read back per name: the average of the values added, the most recent one, or their sum.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class StatAggregation { Average, MostRecent, Sum };

struct StatSummary {
    std::string name;
    StatAggregation aggregation = StatAggregation::Average;
    int count = 0;
    double sum = 0.0;
    double mostRecent = 0.0;
    // The figure the aggregation asks for (0 while nothing was added).
    double value() const;
};

class StatsRecorder {
public:
    // The first add of a name fixes its aggregation; later adds with another one keep the first.
    void add(std::string_view name, double value, StatAggregation aggregation = StatAggregation::Average);

    // Null when nothing was recorded under the name in this period.
    const StatSummary* find(std::string_view name) const;
    // The aggregated value, 0 for an unknown name.
    double value(std::string_view name) const;
    int count(std::string_view name) const;
    // In the order the names were first recorded.
    const std::vector<StatSummary>& summaries() const { return stats_; }

    // Ends the summary period: everything gathered so far is dropped.
    void clear() { stats_.clear(); }

private:
    std::vector<StatSummary> stats_;
};

}  // namespace engine
