// A debug record of best times on three test tracks, stored in a file of its own ("FastestTimeDebug").
#pragma once

#include <cstdint>
#include <string>

#include "core/ISaveable.h"

class FastestTime : public ISaveable {
public:
    int64_t timeMap005 = 0;  // Clock ms since 1970
    int64_t timeMap006 = 0;
    int64_t timeMap007 = 0;

    const ISaveable& GetSaveableObject() const override { return *this; }
    std::string GetFilename() const override { return "FastestTimeDebug"; }

    template <class Visitor>
    void visitFields(Visitor& v) {
        v("timeMap005", timeMap005);
        v("timeMap006", timeMap006);
        v("timeMap007", timeMap007);
    }
};
