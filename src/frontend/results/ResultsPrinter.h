// The results as lines on standard output, which is what a headless race shows and what scripts
// and benchmarks read: the header, one row per participant ("  1. Name  54.640 s" or
// "  1. Name  18 points"), the coins once, and "New Personal Best!". The table is refilled every
// frame; only lines not printed yet go out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameParticipant.h"

class ResultsPrinter {
public:
    void Header(const std::string& text);
    void Times(const std::vector<GameParticipant>& participants, const std::vector<int64_t>& times_ms);
    void Points(const std::vector<GameParticipant>& participants);
    void Coins(float priceMoney, float bonus, const std::string& extra);
    void NewPersonalBest();

    // Rows printed since the header.
    size_t rows() const { return rows_; }

private:
    size_t rows_ = 0;
    bool coinsPrinted_ = false;
};
