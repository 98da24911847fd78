// Registers the opponents' component types for template files (the KI system template).
#include "opponents/OpponentComponents.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "opponents/KiController.h"
#include "opponents/KiItemController.h"

// Ties each type name to a factory, so this has to run before a template that uses either name is
// loaded. KiController ignores its properties, while KiItemController reads maxDistanceToEnemy and
// falls back to 75 when the template leaves it out.
void registerOpponentComponents() {
    engine::ComponentRegistry::add(KiController::kTypeName, [](engine::PropertyBag&) { return std::make_unique<KiController>(); });
    engine::ComponentRegistry::add(KiItemController::kTypeName,
                                   [](engine::PropertyBag& p) {
                                       auto controller = std::make_unique<KiItemController>();
                                       controller->maxDistanceToEnemy = p.getFloat("maxDistanceToEnemy", 75.0f);
                                       return controller;
                                   });
}
