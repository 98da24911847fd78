// Systems that add or remove systems from inside a frame hook: every system still in the list is
// called once per pass and in order, one added waits for the next pass, and one removed (and
// freed) before its turn is not called.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace {

struct Recorder : engine::EngineSystem {
    Recorder(std::string n, int o, std::vector<std::string>& l) : name(std::move(n)), order(o), log(l) {}
    int systemOrder() const override { return order; }
    void onFrameBegin(engine::Engine& engine) override {
        log.push_back("begin " + name);
        if (onBegin) std::exchange(onBegin, nullptr)(engine);
    }
    void onFrameEnd(engine::Engine&) override { log.push_back("end " + name); }

    std::string name;
    int order;
    std::vector<std::string>& log;
    std::function<void(engine::Engine&)> onBegin;
};

class EngineSystemPass : public ::testing::Test {
protected:
    Recorder& add(const std::string& name, int order) {
        systems.push_back(std::make_unique<Recorder>(name, order, log));
        engine.addSystem(*systems.back());
        return *systems.back();
    }
    std::vector<std::string> frame() {
        log.clear();
        engine.runFrame();
        return log;
    }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<Recorder>> systems;
    engine::Engine engine;  // after the systems: it goes first, before they are freed
};

using Log = std::vector<std::string>;

TEST_F(EngineSystemPass, SystemsAddedDuringAPassWaitForTheNextOne) {
    auto& a = add("a", 0);
    add("c", 2);
    a.onBegin = [&](engine::Engine&) {
        add("b", 1);   // lands after a
        add("z", -1);  // lands before a, which the pass must not call again
    };
    EXPECT_EQ(frame(), (Log{"begin a", "begin c", "end z", "end a", "end b", "end c"}));
    EXPECT_EQ(frame(), (Log{"begin z", "begin a", "begin b", "begin c", "end z", "end a", "end b", "end c"}));
}

TEST_F(EngineSystemPass, SystemsRemovedDuringAPassAreNotCalled) {
    auto& a = add("a", 0);
    auto& b = add("b", 1);
    add("c", 2);
    add("d", 3);
    a.onBegin = [&](engine::Engine& e) {
        e.removeSystem(*systems[2]);
        systems[2].reset();  // freed: calling it now would touch a dead object
    };
    b.onBegin = [&](engine::Engine& e) { e.removeSystem(b); };  // removes itself
    EXPECT_EQ(frame(), (Log{"begin a", "begin b", "begin d", "end a", "end d"}));
    EXPECT_EQ(frame(), (Log{"begin a", "begin d", "end a", "end d"}));
}

}  // namespace
