// The input service's frame hook.
#include "engine/input/Input.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

Input::Input(std::unique_ptr<InputSource> source) { setSource(std::move(source)); }

void Input::setSource(std::unique_ptr<InputSource> source) {
    // source_ is never left null, so onFrameBegin() and source() dereference it unchecked.
    source_ = source ? std::move(source) : std::make_unique<NullInputSource>();
}

void Input::onFrameBegin(Engine& engine) {
    // Must precede the poll, or it would wipe the new key edges and typed text. The axes come last
    // to see this frame's keys, on unscaled time so they still move at time scale 0.
    state_.beginFrame();
    source_->poll(engine, state_);
    if (axesLoaded_) axes_.update(state_, engine.time().unscaledDeltaTime);
}

float Input::getAxis(std::string_view name) {
    if (!axesLoaded_) {
        // Set before loading so that a failed load is not retried on each call.
        axesLoaded_ = true;
        try {
            axes_ = InputAxes::fromJson(Resources::loadJson(InputAxes::kAsset), InputAxes::kAsset);
        } catch (const std::exception& e) {
            Log::error("input axes not available: {}", e.what());
        }
    }
    return axes_.get(name);
}

void Input::setAxes(InputAxes axes) {
    axes_ = std::move(axes);
    axesLoaded_ = true;
}

}  // namespace engine
