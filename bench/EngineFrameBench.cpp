// Cost of one headless frame of the engine loop with many live objects and nothing else to do.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Idle : public engine::Component {
public:
    void onFrame() override { ++frames_; }
    void onFixedStep() override { ++steps_; }

private:
    int frames_ = 0;
    int steps_ = 0;
};

void BM_EmptyFrameWithObjects(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.createObject("object").addComponent<Idle>();
    engine.runFrame();
    for (auto _ : state) engine.runFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EmptyFrameWithObjects)->Arg(1000);

}  // namespace
