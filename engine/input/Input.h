// The input service: polls its source at the start of every frame, so every component sees
// the same touches and keys for the whole frame. Find it with engine.findSystem<engine::Input>().
#pragma once

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputAxes.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace engine {

class Input : public EngineSystem {
public:
    // Without a source it reads nothing (headless).
    explicit Input(std::unique_ptr<InputSource> source = nullptr);

    int systemOrder() const override { return -100; }
    void onFrameBegin(Engine& engine) override;

    const InputState& state() const { return state_; }
    InputState& state() { return state_; }
    InputSource& source() { return *source_; }
    void setSource(std::unique_ptr<InputSource> source);

    // Shorthands for the common reads.
    bool getKey(Key key) const { return state_.getKey(key); }
    bool getKeyDown(Key key) const { return state_.getKeyDown(key); }
    bool getKeyUp(Key key) const { return state_.getKeyUp(key); }
    const std::vector<Touch>& touches() const { return state_.touches(); }
    float accelerationX() const { return state_.accelerationX(); }
    int screenWidth() const { return state_.screenWidth(); }

    // A named axis (InputAxes), -1..1. The axes come from the asset InputAxes::kAsset, read at
    // the first call; a missing or broken asset is reported once and every axis reads 0.
    float getAxis(std::string_view name);
    // Replaces the axes (tests, tools).
    void setAxes(InputAxes axes);

private:
    std::unique_ptr<InputSource> source_;
    InputState state_;
    InputAxes axes_;
    bool axesLoaded_ = false;
};

}  // namespace engine
