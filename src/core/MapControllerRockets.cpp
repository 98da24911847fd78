// The scene builder's rocket objects: made from the rocket template under a container of their
// own and removed by frame tasks on game time.
#include <exception>

#include "core/MapController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "vehicles/FollowRocket_Enemy.h"
#include "vehicles/FollowRocket_Player.h"

// Gives null when making the rocket throws, so callers must check the result. The start point is
// raised along y only: a position at height 2 with heightAboveActor 1.5 puts the rocket at 3.5.
FollowRocketHooks* MapController::GenerateFollowRocket(const std::string& ID, const glm::vec3& position,
                                                       const glm::quat& rotation, bool asActor, float heightAboveActor) {
    engine::Scene* scene = object().scene();
    engine::SceneObject& container = scene != nullptr ? engine().createObjectIn(*scene, FollowRocket_Base::kContainerName)
                                                      : engine().createObject(FollowRocket_Base::kContainerName);
    // The container already exists at this point, so the handler has to destroy it or an empty one
    // would stay in the scene.
    try {
        engine::SceneObject& rocketObject =
            engine::Resources::instantiate(FollowRocket_Base::kTemplate, position + glm::vec3(0.0f, heightAboveActor, 0.0f),
                                           rotation, &container);
        FollowRocket_Base* rocket = asActor ? static_cast<FollowRocket_Base*>(&rocketObject.addComponent<FollowRocket_Player>())
                                            : &rocketObject.addComponent<FollowRocket_Enemy>();
        // DeleteFollowRocketAfterSeconds needs this reference to remove the container along with
        // the rocket.
        rocket->container = container.ref();
        rocket->ID = ID;
        return rocket;
    } catch (const std::exception& e) {
        engine::Log::error("No homing rocket {}: {}", ID, e.what());
        container.destroy();
        return nullptr;
    }
}

// A rocket that is not a FollowRocket_Base is ignored. Two tasks run, one for the rocket object
// and one for its container, each with its own reference.
void MapController::DeleteFollowRocketAfterSeconds(FollowRocketHooks& rocket, float s) {
    auto* component = dynamic_cast<FollowRocket_Base*>(&rocket);
    if (component == nullptr) return;
    startTask(DestroyAfterSeconds(component->object().ref(), s));
    startTask(DestroyAfterSeconds(component->container, s));
}

// The reference is resolved only after the wait, because the object may be gone by then; in that
// case the task ends without doing anything.
engine::Task MapController::DestroyAfterSeconds(engine::ObjectRef object, double s) {
    co_await engine::waitSeconds(s);
    if (engine::SceneObject* o = object.get()) o->destroy();
}
