// The recovery agent: which checkpoints it may target (sight, recovery flag, height), which one it
// picks per option and across options, when a target counts as reached, and how episodes end.
#include "prototypes/LostKI.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/RayCaster.h"

namespace {

// Drives LostKI through hand-made routes with a fake ray caster in place of a physics world. A
// test sets the routes, places the agent's object and then calls one stage directly:
// FindCandidates, ChooseTarget, UpdateTarget, ComputeObservations or TakeDecision. Checkpoints are
// named by a pair of option index and checkpoint index, so a pair has meaning only for the routes
// set last. The single wall stands between the origin and larger x, and tests switch it off or
// move the agent to change what is visible.
constexpr int kWallLayer = 9;

// A wall across the plane x = 5 on layer 9, as the sight ray sees it.
class WallAtX5 : public engine::RayCaster {
public:
    bool present = true;
    std::optional<engine::RayCastHit> castRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                              uint32_t layerMask) override {
        // A ray almost parallel to the plane is treated as a miss, which also keeps the division
        // below away from zero.
        if (!present || (layerMask & engine::Layers::bit(kWallLayer)) == 0 || std::abs(direction.x) < 1e-6f)
            return std::nullopt;
        // From x = 0 along +x this gives t = 5, a hit if the ray is at least that long. Along -x
        // it gives -5, so the wall lies behind the ray and is missed. The value is a distance only
        // for a direction of length 1.
        const float t = (5.0f - origin.x) / direction.x;
        if (t < 0.0f || t > maxDistance) return std::nullopt;
        return engine::RayCastHit{t, "Wall"};
    }
};

// The default normal is +z, the way an agent with yaw 0 faces, so such an agent passes the
// checkpoint in its own direction.
KiCheckpoint checkpoint(glm::vec3 position, bool recoverable = true, glm::vec3 normal = {0, 0, 1}) {
    return KiCheckpoint(position, normal, false, recoverable, false, false);
}

// A ring of `count` checkpoints of radius 100 around (0, 0, 100), far from the agent at the origin.
RouteOption ring(int count) {
    RouteOption option;
    for (int i = 0; i < count; ++i) {
        // With 40 checkpoints the step is 9 degrees, which puts index 10 at (100, 0, 100) and
        // index 20 at (0, 0, 200).
        const float a = glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(count));
        option.push_back(checkpoint({100.0f * std::sin(a), 0.0f, 100.0f - 100.0f * std::cos(a)}));
    }
    return option;
}

class LostKITest : public ::testing::Test {
protected:
    LostKITest() {
        engine::EngineOptions options;
        // A fixed seed keeps whatever the engine draws at random the same from run to run.
        options.seed = 3;
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->addSystem(runtime_);
        object_ = &engine_->createObject("LostKi-Wrapper");
        agent_ = &object_->addComponent<LostKI>(LostKiSpecs{});
        agent_->SetRayCaster(&wall_);
        agent_->layerMask = engine::Layers::bit(kWallLayer);
        agent_->maxDistanceToCheckpoint = 60.0f;
    }
    ~LostKITest() override { engine_->removeSystem(runtime_); }

    // Replaces the whole route set, so a target that a test picks by hand is set after this call.
    void routes(RouteOptions options) { agent_->_checkpointOptions = std::make_shared<const RouteOptions>(std::move(options)); }
    void place(glm::vec3 position, float yawDegrees = 0.0f) {
        object_->transform().setPositionAndRotation(position,
                                                    glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    }

    // Declared before the engine so that it outlives it.
    engine::AgentRuntime runtime_;
    std::unique_ptr<engine::Engine> engine_;
    WallAtX5 wall_;
    engine::SceneObject* object_ = nullptr;
    LostKI* agent_ = nullptr;
};

// The last four cases lie on the negative side of x with no wall, so sight cannot be what rejects
// them. The checkpoint 50 m up is about 51 m away, inside the 60 m range, so its height alone
// rules it out.
TEST_F(LostKITest, CandidatesAreRecoverableCheckpointsInSightAndAtTheAgentsHeight) {
    const struct {
        const char* name;
        KiCheckpoint c;
        bool wall;
        uint32_t mask;
        bool candidate;
    } cases[] = {
        {"behind a wall in the mask", checkpoint({10, 0, 0}), true, engine::Layers::bit(kWallLayer), false},
        {"in the open", checkpoint({10, 0, 0}), false, engine::Layers::bit(kWallLayer), true},
        {"behind a wall outside the mask", checkpoint({10, 0, 0}), true, engine::Layers::bit(3), true},
        {"not recoverable", checkpoint({-10, 0, 0}, false), false, 0, false},
        {"50 m higher", checkpoint({-10, 50, 0}), false, 0, false},
        {"49 m higher", checkpoint({-10, 49, 0}), false, 0, true},
        {"farther than the sight", checkpoint({-61, 0, 0}), false, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        wall_.present = k.wall;
        agent_->layerMask = k.mask;
        routes({{k.c}});
        const auto found = agent_->FindCandidates();
        EXPECT_EQ(!found.empty(), k.candidate);
    }
    // A checkpoint beyond the sight also means there is none within reach, which ends episodes.
    EXPECT_TRUE(agent_->_noCheckpointWithinMaxDistance);
}

// If the visible indices of an option span more than half its length, they are taken to straddle
// the start, and the largest index in the lower half wins. For 1, 2, 38, 39 the span is 38, more
// than 20, so the pick is 2 and not 39. Without a wrap the largest index wins.
TEST_F(LostKITest, EachOptionsPickIsItsVisibleCheckpointFurthestAheadAcrossTheStart) {
    routes({ring(40)});
    const struct {
        std::vector<int32_t> visible;
        int32_t pick;
    } cases[] = {
        {{2, 3, 4}, 4},
        {{1, 2, 38, 39}, 2},  // spans more than half the option: it wraps around the start
        {{38, 39}, 39},
        {{22, 39}, 39},       // spans 17, not more than 20: no wrap
        {{21, 39, 0}, 0},     // spans 39, wraps; 0 is the only index below 20
    };
    for (const auto& k : cases) {
        std::vector<LostKI::CheckpointRef> candidates;
        for (int32_t i : k.visible) candidates.emplace_back(0, i);
        const auto target = agent_->ChooseTarget(candidates);
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->second, k.pick) << "first visible " << k.visible.front();
        // All candidates belong to option 0, so the list has one entry. It must not grow from one
        // call to the next.
        EXPECT_EQ(agent_->debugVisibleCheckpointFurthestAheadFromEachOption, std::vector<int32_t>{k.pick});
    }
}

TEST_F(LostKITest, TheOptionWhosePickLiesClosestToTheHeadingWins) {
    routes({{checkpoint({10, 0, 10})}, {checkpoint({0, 0, 10})}, {checkpoint({-10, 0, 10})}});
    place({0, 0, 0});
    EXPECT_EQ(agent_->ChooseTarget({{0, 0}, {1, 0}, {2, 0}}), (LostKI::CheckpointRef{1, 0}));
    // Option 0 is now straight ahead at about 14.1 m, while option 1 is nearer at 10 m but 45
    // degrees off. The angle decides, not the distance.
    place({0, 0, 0}, 45.0f);  // facing (1, 0, 1)
    EXPECT_EQ(agent_->ChooseTarget({{0, 0}, {1, 0}, {2, 0}}), (LostKI::CheckpointRef{0, 0}));
    // One entry per option, holding a checkpoint index. They are all 0 because each option has a
    // single checkpoint.
    EXPECT_EQ(agent_->debugVisibleCheckpointFurthestAheadFromEachOption, (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(LostKITest, PassingCloseInTheCheckpointsDirectionAdvancesTheTarget) {
    // One heading on either side of the 45 degree limit, with the checkpoint 4 m away both times,
    // so only the direction differs.
    for (const float headingOff : {30.0f, 50.0f}) {
        SCOPED_TRACE(headingOff);
        agent_->_kiMode = KiMode::TRAINING;
        // The same agent serves both passes, so the flag and the target left by the first have to
        // be reset.
        agent_->reachedFirstTarget = false;
        routes({{checkpoint({0, 0, 4}), checkpoint({0, 0, 20}), checkpoint({0, 0, 40})}});
        agent_->targetCheckpoint = LostKI::CheckpointRef{0, 0};
        place({0, 0, 0}, headingOff);
        // The reward adds up across both passes, so only the difference belongs to this decision.
        const float before = agent_->cumulativeReward();
        agent_->TakeDecision(1, 2);
        const bool reached = headingOff < 45.0f;
        EXPECT_EQ(agent_->ReachedTarget(), reached);
        EXPECT_EQ(agent_->targetCheckpoint->second, reached ? 1 : 0);
        EXPECT_FLOAT_EQ(agent_->cumulativeReward() - before, reached ? 0.5f : 0.0f);
        EXPECT_EQ(agent_->_verticalInput, 1);
        EXPECT_EQ(agent_->_horizontalInput, 0);
    }
}

// The target is 10 m away, outside the 5 m reach but inside the wider one. Option 0 has a
// checkpoint only 8 m away, yet option 1 is selected, because the selection follows the target and
// not the nearest checkpoint.
TEST_F(LostKITest, InferenceSelectsTheOptionWithinTheWiderReach) {
    routes({{checkpoint({0, 0, 12})}, {checkpoint({0, 0, 30}), checkpoint({0, 0, 60})}});
    agent_->targetCheckpoint = LostKI::CheckpointRef{1, 0};
    place({0, 0, 20});
    agent_->TakeDecision(1, 1);
    EXPECT_TRUE(agent_->ReachedTarget());
    EXPECT_EQ(agent_->SelectedCheckpointOption(), 1);
    EXPECT_EQ(agent_->targetCheckpoint->second, 0);  // only the 5 m reach moves the target
    ASSERT_TRUE(agent_->FirstTargetTime().has_value());
}

TEST_F(LostKITest, NoNewTargetOnceOneWasReached) {
    wall_.present = false;
    // The second checkpoint, at 200 m, is beyond the 60 m sight, so option 0 can offer only its
    // first one.
    routes({{checkpoint({0, 0, 4}), checkpoint({0, 0, 200})}, {checkpoint({0, 0, 30})}});
    place({0, 0, 0});
    agent_->UpdateTarget();
    ASSERT_TRUE(agent_->targetCheckpoint.has_value());
    EXPECT_EQ(*agent_->targetCheckpoint, (LostKI::CheckpointRef{0, 0}));
    agent_->_kiMode = KiMode::TRAINING;
    agent_->TakeDecision(1, 2);
    ASSERT_TRUE(agent_->ReachedTarget());
    // The next checkpoint of the option is out of sight, yet the agent keeps it.
    agent_->UpdateTarget();
    EXPECT_EQ(*agent_->targetCheckpoint, (LostKI::CheckpointRef{0, 1}));
    // Now the kept target is 100 m away and directly behind the agent, and still it stays.
    place({0, 0, 100}, 180.0f);
    agent_->UpdateTarget();
    EXPECT_EQ(*agent_->targetCheckpoint, (LostKI::CheckpointRef{0, 1}));
}

TEST_F(LostKITest, ALostTargetIsReplacedAndTheNearestCandidateRemembered) {
    wall_.present = false;
    routes({{checkpoint({3, 0, 20}), checkpoint({0, 0, 8})}});
    agent_->UpdateTarget();
    ASSERT_TRUE(agent_->targetCheckpoint.has_value());
    // Index 1 is 8 m away and index 0 about 20 m, so the nearest is not the first in the route.
    EXPECT_EQ(*agent_->closestCheckpoint, (LostKI::CheckpointRef{0, 1}));
    wall_.present = true;  // the wall at x = 5 now hides what lies beyond
    // From x = 10 both checkpoints are on the far side of the plane, so there is no candidate and
    // the old target has to be dropped.
    place({10, 0, 0});
    agent_->UpdateTarget();
    EXPECT_FALSE(agent_->targetCheckpoint.has_value());
}

TEST_F(LostKITest, SixObservationsTheLastAlwaysZero) {
    routes({{checkpoint({0, 0, 10}), checkpoint({10, 0, 10})}});
    place({0, 0, 0});
    auto o = agent_->ComputeObservations();
    // Without a target the distance is measured to the origin.
    EXPECT_EQ(o[0], 0.0f);
    EXPECT_FLOAT_EQ(o[2], 0.0f);
    place({0, 0, 25});
    o = agent_->ComputeObservations();
    // Distances are divided by 50: 25 m gives 0.5 here, and the target 10 m ahead gives 0.2
    // further down.
    EXPECT_FLOAT_EQ(o[2], 0.5f);
    agent_->targetCheckpoint = LostKI::CheckpointRef{0, 0};
    place({0, 0, 0});
    o = agent_->ComputeObservations();
    EXPECT_EQ(o[0], 1.0f);
    EXPECT_EQ(o[1], 0.0f);  // no car
    EXPECT_FLOAT_EQ(o[2], 0.2f);
    EXPECT_NEAR(o[3], 0.0f, 1e-6f);
    // 90 degrees out of 180 gives 0.5. The absolute value leaves the sign of the turn open.
    EXPECT_NEAR(std::abs(o[4]), 0.5f, 1e-5f);  // the route turns 90 degrees off the heading
    EXPECT_EQ(o[5], 0.0f);
}

// Each case brings a new agent to the brink of one kind of end and lets TakeDecision() finish it.
// With a limit of 4 and 3 decisions already counted, the next one ends the episode. For the
// finished case the agent stands at z = 2, so the targets at 4 and 6 are 2 m and 4 m away and are
// reached in turn without moving.
TEST_F(LostKITest, EpisodesEndTooFarAtTheStepLimitAndWhenFinished) {
    LostKiSpecs specs;
    specs.maxDecisionStepsPerEpisode = 4;
    agent_->_specs = specs;
    agent_->_kiMode = KiMode::TRAINING;
    routes({{checkpoint({0, 0, 4}), checkpoint({0, 0, 6}), checkpoint({0, 0, 90})}});
    const struct {
        const char* name;
        bool tooFar;
        int32_t decisionsBefore;
        bool reachTwice;
        const char* stat;  // set to 1 by this end
    } cases[] = {
        {"too far", true, 0, false, "Custom/ToFarFromCheckpoint"},
        {"step limit", false, 3, false, "Custom/MaxNumberOfStepsReached"},
        {"finished", false, 0, true, "Custom/FinishedEpisode"},
    };
    place({0, 0, 2});
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared so that the values checked below come from this case alone.
        runtime_.stats().clear();
        auto& agent = object_->addComponent<LostKI>(specs);  // a fresh episode each
        agent._kiMode = KiMode::TRAINING;
        agent._checkpointOptions = agent_->_checkpointOptions;
        agent._noCheckpointWithinMaxDistance = k.tooFar;
        agent._decisionCounter = k.decisionsBefore;
        agent.targetCheckpoint = LostKI::CheckpointRef{0, 0};
        agent.TakeDecision(1, 1);
        if (k.reachTwice) {
            EXPECT_FALSE(agent.episodeEnding());  // 0.5 is not yet done
            agent.TakeDecision(1, 1);
        }
        EXPECT_TRUE(agent.episodeEnding());
        EXPECT_EQ(runtime_.stats().value(k.stat), 1.0);
        // The decision count is recorded once per ended episode, whichever end it was.
        EXPECT_EQ(runtime_.stats().count("Custom/DecisionCounter"), 1);
        if (k.reachTwice) {
            // 0.5 twice, the distance reward to the next target 88 m on (below 0 past 50 m) and the
            // speed reward 1 - 2 / 4.
            EXPECT_NEAR(agent.cumulativeReward(), 1.0f + 0.5f * (1.0f - 88.0f / 50.0f) + 0.5f, 1e-5f);
        }
        // Removes this case's agent before the next one is added to the same object.
        agent.destroy();
    }
}

}  // namespace
