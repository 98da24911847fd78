/*
 * Adds a factory for each of two trigger components to the registry under the component's type
 * name; it has to run before anything asks the registry for those names.
 */
#include "core/TrackElementComponents.h"

#include <memory>

#include "core/CheckpointSensor.h"
#include "core/Water.h"
#include "engine/core/ComponentRegistry.h"

void registerTrackElementComponents() {
    engine::ComponentRegistry::add(CheckpointSensor::kTypeName, [](engine::PropertyBag& properties) {
        auto sensor = std::make_unique<CheckpointSensor>();
        // Generated tracks may number their sensors; otherwise the scene builder does.
        sensor->SetIndex(properties.getInt("index", -1));
        return sensor;
    });
    // Water reads no properties, so the bag stays unnamed.
    engine::ComponentRegistry::add(Water::kTypeName, [](engine::PropertyBag&) { return std::make_unique<Water>(); });
}
