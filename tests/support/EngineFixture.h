// A fresh headless engine per test, with exceptions from hooks surfacing as test failures.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine::EngineOptions options;
        options.rethrowExceptions = true;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    engine::Engine& engine() { return *engine_; }
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
