// Handlers a component offers by name, so that code knowing only an object (a trigger box, a
// link plug-in calling back) can tell it something: SceneObject::sendMessage(name, text) runs the
// handler of that name on each of the object's components that declares one. A component derives
// from Component and MessageReceiver and declares its handlers when it is made.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class MessageReceiver {
public:
    using Handler = std::function<void(const std::string& text)>;
    virtual ~MessageReceiver() = default;

    // Runs the handler of that name; false when there is none.
    bool receiveMessage(std::string_view name, const std::string& text) {
        for (const auto& [handlerName, handler] : handlers_)
            if (handlerName == name) {
                handler(text);
                return true;
            }
        return false;
    }
    bool handles(std::string_view name) const {
        for (const auto& entry : handlers_)
            if (entry.first == name) return true;
        return false;
    }

protected:
    // A second handler of one name replaces the first.
    void declareMessage(std::string name, Handler handler) {
        for (auto& entry : handlers_)
            if (entry.first == name) {
                entry.second = std::move(handler);
                return;
            }
        handlers_.emplace_back(std::move(name), std::move(handler));
    }

private:
    std::vector<std::pair<std::string, Handler>> handlers_;
};

}  // namespace engine
