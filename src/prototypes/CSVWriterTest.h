// Writes first-draft checkpoints of an ideal line (one every 20 m) as CSV lines to
// "Saved_Inventory.csv" in the data folder, once, when it first runs.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Component.h"

class CSVWriterTest : public engine::Component {
public:
    static constexpr int kEvery_m = 20;
    static constexpr const char* kFileName = "Saved_Inventory.csv";

    std::string bezierCurvePath = "Maps/Alpha_Map_005/BezierCurve_Direction_0_Option_0";

    // The file written; empty when nothing could be (the reason is logged).
    std::filesystem::path Write();
    void onStart() override { Write(); }
};
