/*
 * Keeps one shared component behind a locked reference and makes it from its template when the
 * reference is empty, so registerTemplate() has to run before the first Instance().
 */
#include "prototypes/DEPRECATEDTurnInputSetting.h"

#include <mutex>
#include <stdexcept>

#include "engine/core/ObjectRef.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

DEPRECATEDTurnInputSetting& DEPRECATEDTurnInputSetting::Instance() {
    static std::mutex lock;
    static engine::ComponentRef<DEPRECATEDTurnInputSetting> instance;
    // Held over both the lookup and the creation, so two threads at the first use cannot each make
    // a component.
    std::lock_guard<std::mutex> guard(lock);
    if (DEPRECATEDTurnInputSetting* existing = instance.get()) return *existing;
    engine::SceneObject& made = engine::Resources::instantiate(kTemplate, glm::vec3(0.0f));
    auto* setting = made.getComponent<DEPRECATEDTurnInputSetting>();
    if (setting == nullptr) throw std::runtime_error("template TurnInputSetting has no DEPRECATEDTurnInputSetting");
    instance = engine::ComponentRef<DEPRECATEDTurnInputSetting>(setting);
    return *setting;
}

void DEPRECATEDTurnInputSetting::registerTemplate() {
    // Makes repeated registration harmless: the first one stays.
    if (engine::Resources::hasTemplate(kTemplate)) return;
    engine::Resources::registerTemplate(kTemplate, [](engine::SceneObject& root) {
        root.addComponent<DEPRECATEDTurnInputSetting>();
    });
}
