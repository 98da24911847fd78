// Keys and axes as the test-scene controllers read them: straight from the input service, 0 or
// false without one (a headless run without input).
#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace EarlierKeys {

inline engine::Input* input() {
    return engine::Engine::hasCurrent() ? engine::Engine::current().findSystem<engine::Input>() : nullptr;
}
inline bool held(engine::Key key) {
    engine::Input* i = input();
    return i != nullptr && i->getKey(key);
}
inline bool down(engine::Key key) {
    engine::Input* i = input();
    return i != nullptr && i->getKeyDown(key);
}
inline float axis(std::string_view name) {
    engine::Input* i = input();
    return i != nullptr ? i->getAxis(name) : 0.0f;
}

}  // namespace EarlierKeys
