// A widget event (a button's click, a slider's new value): listeners are added, removed one by
// one by the id they were given, or all at once. A listener may replace the listeners while the
// event runs; the change applies from the next invocation.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId addListener(Listener listener) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    bool removeListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void removeAllListeners() { listeners_.clear(); }
    // Removes every listener and adds this one.
    ListenerId replaceListeners(Listener listener) {
        removeAllListeners();
        return addListener(std::move(listener));
    }
    size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        // A copy: listeners may add or remove listeners (or destroy the widget's panel) meanwhile.
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot)
            if (entry.listener) entry.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
