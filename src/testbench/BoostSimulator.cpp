/*
 * Runs the drain as a task that onFrame starts or stops, with boostLevel and boosting shared
 * between them.
 */
#include "testbench/BoostSimulator.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

void BoostSimulator::onFrame() {
    const engine::Input* input = engine().findSystem<engine::Input>();
    if (input == nullptr) return;
    if (input->state().getKeyDown(engine::Key::B)) {
        if (boostSimulationTask.valid() && engine().isTaskRunning(boostSimulationTask)) {
            engine().stopTask(boostSimulationTask);
            boostSimulationTask = {};
            boosting = false;
        } else {
            boostSimulationTask = startTask(Drain());
        }
    }
    if (input->state().getKeyDown(engine::Key::M)) boostLevel = 1.0f;
}

engine::Task BoostSimulator::Drain() {
    boosting = true;
    while (boostLevel > 0.0f && boosting) {
        // At 0.005 per second a full level lasts 200 seconds; a refill during the drain simply
        // prolongs it.
        boostLevel -= boostConsumptionFactor * engine().time().deltaTime();
        co_await engine::nextFrame();
    }
    // Removes the last step's overshoot below zero.
    boostLevel = 0.0f;
    boosting = false;
}
