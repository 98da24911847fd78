/*
 * Forwards the box's trigger events as messages, addressed by name to the object whose collider
 * entered or left.
 */
#include "prototypes/JumpingBoxMessenger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void JumpingBoxMessenger::onTriggerEnter(engine::Collider& other) { other.object().sendMessage("onJumpingBoxTrigger"); }
void JumpingBoxMessenger::onTriggerExit(engine::Collider& other) { other.object().sendMessage("onJumpingBoxTriggerExit"); }
