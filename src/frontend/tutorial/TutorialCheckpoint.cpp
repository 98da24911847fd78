/*
 * Turns track triggers into tutorial page changes. Registration builds each component from a
 * template's property bag and maps its page name to an enum value. At run time a collider's entry
 * passes a tag test and a one-shot flag, then reaches TutorialController::NewCheckpointReached
 * with that value.
 */
#include "frontend/tutorial/TutorialCheckpoint.h"

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "frontend/tutorial/TutorialController.h"

// Matching is exact and case-sensitive, so "Breaking" gives nullopt. A new enum value cannot be
// named in a template until it has a row here.
std::optional<TutorialCheckpointType> tutorialCheckpointTypeFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, TutorialCheckpointType> kNames[] = {
        {"ACCELERATION", TutorialCheckpointType::ACCELERATION}, {"BREAKING", TutorialCheckpointType::BREAKING},
        {"STEERING", TutorialCheckpointType::STEERING},         {"ITEM", TutorialCheckpointType::ITEM},
        {"DRIFT", TutorialCheckpointType::DRIFT},               {"FINISH", TutorialCheckpointType::FINISH},
    };
    for (const auto& [text, type] : kNames)
        if (text == name) return type;
    return std::nullopt;
}

void TutorialCheckpoint::registerTutorialCheckpointComponent() {
    engine::ComponentRegistry::add(kTypeName, [](engine::PropertyBag& properties) {
        auto checkpoint = std::make_unique<TutorialCheckpoint>();
        const std::string name = properties.getString(kTypeProperty, "");
        const auto type = tutorialCheckpointTypeFromName(name);
        // Throwing keeps a mistyped name from leaving the member's default, ACCELERATION, in place
        // and opening the wrong page mid-track.
        if (!type)
            throw engine::ResourceError(properties.context() + ": \"" + kTypeProperty +
                                        "\" must name a tutorial page (ACCELERATION ... FINISH), not \"" + name + "\"");
        checkpoint->type = *type;
        return checkpoint;
    });
}

void TutorialCheckpoint::onTriggerEnter(engine::Collider& other) { EnteredBy(other.object()); }

void TutorialCheckpoint::EnteredBy(const engine::SceneObject& colliderObject) {
    // The tag is read from the collider's own object. The flag is set before the controller is
    // looked up, so the crossing counts as used even when none is found.
    if (fired_ || colliderObject.tag() != "Vehicle") return;
    fired_ = true;
    if (!tutorialController.get())
        if (engine::SceneObject* holder = engine().find(TutorialController::kObjectName))
            tutorialController = engine::ComponentRef<TutorialController>(holder->getComponent<TutorialController>());
    if (TutorialController* controller = tutorialController.get()) controller->NewCheckpointReached(type);
    object().setActive(false);
}
