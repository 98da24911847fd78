// The common part of a stored race or tournament result: the rank (1 is the winner).
#pragma once

#include <cstdint>

class ResultsInformation {
public:
    int32_t Rank() const { return rank; }
    void SetRank(int32_t value) { rank = value; }

    // Stored first, before the fields of the derived result.
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("rank", rank);
    }

protected:
    ResultsInformation() = default;
    explicit ResultsInformation(int32_t rank) : rank(rank) {}

    int32_t rank = 0;
};
