// Shows one of up to three detail levels of a scenery object by its distance to the race camera:
// the children named "LOD0", "LOD1", "LOD2" (among its first three), switched by squared distance
// (m^2) scaled by the graphics setting (LOW 0.5, MEDIUM 0.9, HIGH 1.5). Template type
// "CustomLODSystem"; properties "distance0", "distance1", "distance2" (squared metres).
#pragma once

#include <array>

#include "core/Settings.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class CustomLODSystem : public engine::Component {
public:
    static constexpr const char* kTypeName = "CustomLODSystem";
    static void registerCustomLODSystemComponent();
    static float DistanceFactor(Settings::GraphicsSetting setting);

    engine::ObjectRef lod0, lod1, lod2;
    engine::ObjectRef camera;
    float distance0 = 450.0f, distance1 = 900.0f, distance2 = 10000.0f;  // m^2
    std::array<bool, 3> whatToDisplay{false, false, false};
    float sqrDistance = 0.0f;  // m^2, last frame's

    void onStart() override;
    void onFrame() override;
    // Which level the squared distance shows for the factor: 0, 1, 2, or 3 for none.
    int LevelFor(float sqrDistance_m2, float factor) const;

private:
    bool stopped_ = false;
};
