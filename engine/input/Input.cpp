// The input service's frame hook.
#include "engine/input/Input.h"

namespace engine {

Input::Input(std::unique_ptr<InputSource> source) { setSource(std::move(source)); }

void Input::setSource(std::unique_ptr<InputSource> source) {
    source_ = source ? std::move(source) : std::make_unique<NullInputSource>();
}

void Input::onFrameBegin(Engine& engine) {
    state_.beginFrame();
    source_->poll(engine, state_);
}

}  // namespace engine
