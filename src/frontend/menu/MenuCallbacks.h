// The callback types of the menus: plain function objects a caller binds to a method of its own.
// An empty one does nothing when invoked through `invokeIfSet`.
#pragma once

#include <functional>
#include <string>
#include <utility>

using CallbackFunctionVoid = std::function<void()>;
using CallbackFunctionInt = std::function<void(int value)>;
using CallbackFunctionSelection = std::function<void(int index, const std::string& contentElementId)>;
using CallbackFunctionString = std::function<void(const std::string& value)>;

template <typename Callback, typename... Args>
void invokeIfSet(const Callback& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}
