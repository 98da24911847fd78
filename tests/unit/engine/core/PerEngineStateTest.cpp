// Two engines on two threads (parallel training runs one world per thread) share no render
// settings, debug-draw queues, layer names or collision matrix; an engine starts from what was set
// on its thread before it existed.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSettings.h"

namespace {

struct Seen {
    bool fog = false;
    float fogStart = 0.0f;
    std::string layer;
    bool collides = true;
    size_t lines = 0;
};

TEST(PerEngineState, TwoEnginesOnTwoThreadsKeepTheirOwnSettings) {
    std::barrier sync(2);
    Seen seen[2];
    auto run = [&](int me) {
        engine::Engine engine;
        // Each thread writes its own values, waits for the other to have written, then reads.
        engine::RenderSettings::current().fog.enabled = me == 0;
        engine::RenderSettings::current().fog.start = 10.0f + static_cast<float>(me);
        engine::Layers::define(20, me == 0 ? "Alpha" : "Beta");
        engine::CollisionMatrix::setCollides(20, 21, me == 1);
        for (int i = 0; i <= me; ++i) engine::DebugDraw::line({0, 0, 0}, {1, 1, 1}, glm::vec4(1.0f), 5.0f);
        sync.arrive_and_wait();
        Seen& s = seen[me];
        s.fog = engine::RenderSettings::current().fog.enabled;
        s.fogStart = engine::RenderSettings::current().fog.start;
        s.layer = engine::Layers::layerToName(20);
        s.collides = engine::CollisionMatrix::collides(20, 21);
        s.lines = engine::DebugDraw::lines().size();
        sync.arrive_and_wait();
    };
    std::thread first(run, 0), second(run, 1);
    first.join();
    second.join();
    EXPECT_TRUE(seen[0].fog);
    EXPECT_FALSE(seen[1].fog);
    EXPECT_FLOAT_EQ(seen[0].fogStart, 10.0f);
    EXPECT_FLOAT_EQ(seen[1].fogStart, 11.0f);
    EXPECT_EQ(seen[0].layer, "Alpha");
    EXPECT_EQ(seen[1].layer, "Beta");
    EXPECT_FALSE(seen[0].collides);
    EXPECT_TRUE(seen[1].collides);
    EXPECT_EQ(seen[0].lines, 1u);
    EXPECT_EQ(seen[1].lines, 2u);
}

TEST(PerEngineState, AnEngineStartsFromWhatItsThreadSetBeforeIt) {
    std::thread worker([] {
        engine::DebugDraw::setEnabled(false);  // a command-line switch read before the engine exists
        engine::Layers::define(22, "Before");
        {
            engine::Engine engine;
            EXPECT_FALSE(engine::DebugDraw::enabled());
            EXPECT_EQ(engine::Layers::nameToLayer("Before"), 22);
            engine::Layers::define(23, "Inside");
        }
        EXPECT_EQ(engine::Layers::nameToLayer("Inside"), -1);  // the engine's own names went with it
        EXPECT_EQ(engine::Layers::nameToLayer("Default"), 0);
    });
    worker.join();
}

}  // namespace
