// A trigger volume of water: a car falling in is reported to the map controller with the
// respawn pose (the child "RespawnPosition") and the water level, the volume's own world height.
#pragma once

#include "core/IMapController.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class SceneObject;
}

class Water : public engine::Component {
public:
    static constexpr const char* kTypeName = "Water";
    static constexpr const char* kRespawnPointName = "RespawnPosition";

    void SetMapController(IMapController* controller) { mapController = controller; }

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

    // The trigger rule itself, for the object of the collider that entered.
    void TriggerEnteredBy(const engine::SceneObject& colliderObject);

private:
    engine::ObjectRef respawnPoint;
    engine::ComponentRef<IMapController> mapController;
};
