/*
 * Finds the bench texts by name at start and writes to them through one shared setter; the frame
 * rate is refreshed each frame, the others when a bench calls.
 */
#include "testbench/linkbench/UiHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

void UiHelper::onStart() {
    auto ref = [this](const char* name) {
        engine::SceneObject* o = engine().findIncludingInactive(name);
        // A missing object gives an empty reference, which set() passes over, so a scene may leave
        // out some texts.
        return o ? o->ref() : engine::ObjectRef{};
    };
    debug_ = ref("TextDebug");
    fpsObject_ = ref("TextFPS");
    bufferSize_ = ref("TextMessageBufferSize");
    bufferFrame_ = ref("TestMessageBufferCurrentFrame");
}

void UiHelper::set(const engine::ObjectRef& ref, const std::string& text) {
    if (engine::SceneObject* o = ref.get())
        if (auto* t = o->getComponent<engine::Text>()) t->setText(text);
}

void UiHelper::SetDebugText(const std::string& text) { set(debug_, text); }
void UiHelper::setTextMessageBufferSize(const std::string& text) { set(bufferSize_, text); }
void UiHelper::setTextMessageBufferFrame(const std::string& text) { set(bufferFrame_, text); }

void UiHelper::onFrame() {
    const float dt = engine().time().unscaledDeltaTime;
    // A frame of no time has no rate: keep the last one.
    if (!(dt > 0.0f)) return;
    // The cast cuts off the fraction: a frame of 0.016 s gives 62.5 and reads "62 FPS".
    fps_ = std::to_string(static_cast<int>(1.0f / dt)) + " FPS";
    set(fpsObject_, fps_);
}
