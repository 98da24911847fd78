// The opponents' assets: the accepted ranges of the agent tuning, the policy table per track and direction,
// and the committed files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/PolicyModel.h"
#include "opponents/KIUtils.h"
#include "opponents/KiBrains.h"
#include "opponents/LostKiSpecs.h"
#include "opponents/MainKiSpecs.h"
#include "unit/engine/storage/StorageTestSupport.h"
#include "unit/opponents/OpponentTestSupport.h"

namespace {

// These values are tied to more than the tuning: the distance scales the agent's distance
// observation, and trained policies record the cadence and distance they learnt with. Changing
// either one in the asset also breaks the match checked in
// EveryCommittedSlotLoadsAPolicyOfTheAgentsShape.
TEST(MainKiSpecs, DeliveredAssetValues) {
    const MainKiSpecs s = MainKiSpecs::Load();
    EXPECT_EQ(s.numberOfFixedUpdatesBetweenDecisions, 5);
    EXPECT_EQ(s.maxDecisionBetweenCheckpoints, 100);
    EXPECT_EQ(s.distanceBetweenCheckpoints, 14.0f);
    EXPECT_EQ(s.rewardMultiplier, 2.0f);
    EXPECT_EQ(s.differenceMaxToTargetSpeed, 15);
}

// Each refused row breaks one rule, and the others carry a valid distance because that field is
// required. The rules cover more than ranges: a fraction for a whole number, 1 for a boolean and
// an unknown key are refused too, not rounded, converted or ignored.
TEST(MainKiSpecs, ValuesOutsideTheRangesAreRefusedNamingTheField) {
    const struct {
        const char* json;
        const char* field;  // empty: accepted
    } cases[] = {
        {R"({"distanceBetweenCheckpoints": 14})", ""},
        {R"({"distanceBetweenCheckpoints": 14, "numberOfFixedUpdatesBetweenDecisions": 0})",
         "numberOfFixedUpdatesBetweenDecisions"},
        {R"({"distanceBetweenCheckpoints": 14, "numberOfFixedUpdatesBetweenDecisions": 31})",
         "numberOfFixedUpdatesBetweenDecisions"},
        {R"({"distanceBetweenCheckpoints": 0})", "distanceBetweenCheckpoints"},
        {R"({})", "distanceBetweenCheckpoints"},  // the new-asset value 0 would divide by zero
        {R"({"distanceBetweenCheckpoints": 14, "maxDecisionBetweenCheckpoints": 2001})", "maxDecisionBetweenCheckpoints"},
        {R"({"distanceBetweenCheckpoints": 14, "rewardMultiplier": -1})", "rewardMultiplier"},
        {R"({"distanceBetweenCheckpoints": 14, "differenceMaxToTargetSpeed": 2.5})", "differenceMaxToTargetSpeed"},
        {R"({"distanceBetweenCheckpoints": 14, "observationLogOn": 1})", "observationLogOn"},
        {R"({"distanceBetweenCheckpoints": 14, "cadence": 5})", "cadence"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.json);
        try {
            const MainKiSpecs s = MainKiSpecs::FromJson(nlohmann::json::parse(k.json), "Specs");
            // A row that should have been refused but loads ends up here, where its field name
            // differs from the empty string.
            EXPECT_STREQ(k.field, "") << "accepted";
            EXPECT_EQ(s.numberOfFixedUpdatesBetweenDecisions, 5);  // a missing cadence means 5
        } catch (const MainKiSpecsError& e) {
            // The second argument of FromJson comes first in the message, so the error names the
            // source as well as the field.
            EXPECT_NE(std::string(e.what()).find(std::string("Specs: ") + k.field), std::string::npos) << e.what();
        }
    }
}

// Hills, BrisasCircuit and PellusCircuit share the 005 slots, while Desert and Port have their
// own. Direction 2 falls back to MainKiMap005Dir0 even on Desert and Port, and a track without a
// slot ignores the direction: Map_004 with direction 1 still gets Dir0.
TEST(KiBrains, SlotPerTrackAndDirection) {
    using M = AvailableMaps;
    const struct {
        M map;
        int direction;
        const char* slot;
    } cases[] = {
        {M::Hills, 0, "MainKiMap005Dir0"},         {M::Hills, 1, "MainKiMap005Dir1"},
        {M::Hills, 2, "MainKiMap005Dir0"},         {M::BrisasCircuit, 1, "MainKiMap005Dir1"},
        {M::PellusCircuit, 0, "MainKiMap005Dir0"}, {M::Desert, 0, "MainKiMap006Dir0"},
        {M::Desert, 1, "MainKiMap006Dir1"},        {M::Desert, 2, "MainKiMap005Dir0"},
        {M::Port, 0, "MainKiMap007Dir0"},          {M::Port, 1, "MainKiMap007Dir1"},
        {M::Port, 2, "MainKiMap005Dir0"},          {M::Map_004, 1, "MainKiMap005Dir0"},
        {M::KiDemo, 0, "MainKiMap005Dir0"},        {M::NOT_SELECTED, 0, "MainKiMap005Dir0"},
    };
    for (const auto& k : cases) {
        // A new capture for each row, so that an error logged for an earlier row cannot count for
        // this one.
        storage_test::LogCapture log;
        EXPECT_EQ(KIUtils::MainKiBrainSlot(k.map, k.direction), k.slot) << enumName(k.map) << " " << k.direction;
        // The error depends on the track alone: Desert with direction 2 also ends at the default
        // slot, but without the message. Comparing with !own catches a missing error as well as a
        // needless one.
        const bool own = k.map == M::Hills || k.map == M::BrisasCircuit || k.map == M::PellusCircuit ||
                         k.map == M::Desert || k.map == M::Port;
        EXPECT_EQ(log.contains(engine::LogLevel::Error, "Using Default Brain"), !own) << enumName(k.map);
    }
}

TEST(KiBrains, EveryCommittedSlotLoadsAPolicyOfTheAgentsShape) {
    const KiBrains brains = KiBrains::Load();
    // The bound leaves out the last slot. The recovery slot has an empty path, which LoadPolicy
    // would refuse, and is checked on its own after the loop.
    for (size_t i = 0; i + 1 < KiBrains::kSlots.size(); ++i) {
        SCOPED_TRACE(std::string(KiBrains::kSlots[i]));
        const auto model = KiBrains::LoadPolicy(KiBrains::kSlots[i], brains.paths[i]);
        EXPECT_EQ(model->observationSize(), 8);
        // Three choices each for the horizontal and vertical input, two for drift, and no
        // continuous action. The agent turns choices 0, 1, 2 into -1, 0, 1, so another order or
        // size would drive the car wrongly.
        EXPECT_EQ(model->actionShape(), (engine::ActionShape{{3, 3, 2}, 0}));
        const engine::PolicyProvenance& p = model->provenance();
        if (p.trainer == "hand-set") continue;  // a slot not trained yet keeps the stand-in, which says so
        // A trained slot: its own file, trained on this slot's tracks, with the whole record.
        EXPECT_EQ(brains.paths[i], "ML-KI/Brains/" + std::string(KiBrains::kSlots[i]));
        EXPECT_EQ(p.trainer, "evolution-strategies");
        // With a default, a record without a slot fails this comparison and the remaining checks
        // still run.
        EXPECT_EQ(p.config.value("slot", ""), KiBrains::kSlots[i]);
        EXPECT_FALSE(p.tracks.empty());
        EXPECT_FALSE(p.levels.empty());
        EXPECT_GT(p.wallSeconds, 0.0);
        EXPECT_GT(p.threads, 0);
        EXPECT_GT(p.prefixGenerations, 0);
        // A SHA-256 digest has 32 bytes, written as 64 hexadecimal digits.
        EXPECT_EQ(p.prefixSha256.size(), 64u);
        EXPECT_NE(p.codeRevision, "unknown");
        // The observations it learnt from are the ones the race agent makes.
        const MainKiSpecs specs = MainKiSpecs::Load();
        // A policy trained with another cadence or distance would load without complaint but meet
        // observations on another scale or at another pace. Here at() throws when the entry is
        // missing, which also fails the test.
        EXPECT_EQ(p.specs.at("numberOfFixedUpdatesBetweenDecisions"), specs.numberOfFixedUpdatesBetweenDecisions);
        EXPECT_EQ(p.specs.at("distanceBetweenCheckpoints"), specs.distanceBetweenCheckpoints);
    }
    EXPECT_EQ(brains.PathOf("lostKIBrain"), "");  // the recovery agent has no policy yet
    // Goes through the look-up that takes track and direction, so table, slot choice and loading
    // are tried together.
    for (int d = 0; d < 2; ++d) EXPECT_NE(KIUtils::GetMainKiBrain(AvailableMaps::Desert, d), nullptr);
}

// Two small policies, one of each agent's shape, are written to disk and offered to both slots. A
// policy is thus refused for its shape alone, as each file is accepted by the other slot.
TEST(KiBrains, EachSlotTakesOnlyItsOwnAgentsShape) {
    opponents_test::ScratchAssets assets("brain-shapes");
    // The fixed seed makes the weights repeatable; their values play no part, only the sizes do.
    engine::Random random(1);
    const auto write = [&](const char* name, int observations, std::vector<int> branches) {
        const auto policy = engine::PolicyModel::createRandom(observations, {4}, engine::Activation::Tanh,
                                                              engine::ActionShape{std::move(branches), 0}, random);
        // The file is written with .json, while slots and look-ups use the resource path without
        // it.
        assets.write(std::string("ML-KI/Brains/") + name + ".json", engine::PolicyFile::toJson(policy).dump(1));
    };
    write("Race", 8, {3, 3, 2});
    write("Lost", 6, {3, 3});
    const struct {
        const char* slot;
        const char* file;
        bool accepted;
    } cases[] = {
        {"MainKiMap005Dir0", "ML-KI/Brains/Race", true},
        {"MainKiMap005Dir0", "ML-KI/Brains/Lost", false},
        {"lostKIBrain", "ML-KI/Brains/Lost", true},
        {"lostKIBrain", "ML-KI/Brains/Race", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.slot) + " " + k.file);
        try {
            KiBrains::LoadPolicy(k.slot, k.file);
            // Reached only when loading succeeded, so it fails for a row that should be refused.
            // Any exception other than KiBrainError leaves the loop and fails the test.
            EXPECT_TRUE(k.accepted);
        } catch (const KiBrainError& e) {
            EXPECT_FALSE(k.accepted) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("policy slot ") + k.slot), std::string::npos) << e.what();
        }
    }
}

// The first three rows fail on the policy itself: no path, no such file, or a file without a
// usable policy. The last three fail on the table: a value that is no string, an unknown slot, and
// an array in place of the object.
TEST(KiBrains, MissingOrRefusedPoliciesNameSlotAndFile) {
    opponents_test::ScratchAssets assets("brains");
    // Readable JSON with a format entry but no network, so the refusal comes from the content and
    // not from the parser.
    assets.write("ML-KI/Brains/Wrong.json", R"({"format": "tiltrally-policy"})");
    const struct {
        const char* table;
        const char* message;
    } cases[] = {
        {R"({"MainKiMap005Dir0": ""})", "policy slot MainKiMap005Dir0 (no file)"},
        {R"({"MainKiMap005Dir0": "ML-KI/Brains/Gone"})", "policy slot MainKiMap005Dir0 (ML-KI/Brains/Gone)"},
        {R"({"MainKiMap005Dir0": "ML-KI/Brains/Wrong"})", "policy slot MainKiMap005Dir0 (ML-KI/Brains/Wrong)"},
        {R"({"MainKiMap005Dir0": 3})", "slot MainKiMap005Dir0 must hold a resource path"},
        {R"({"MainKiMap008Dir0": "x"})", "\"MainKiMap008Dir0\" is not a policy slot"},
        {R"([])", "must be an object"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.table);
        // The table is replaced before each look-up, so the test depends on GetMainKiBrain reading
        // it afresh and not keeping an earlier one.
        assets.write("ML-KI/Brains/KiBrains.json", k.table);
        try {
            // Hills in direction 0 leads to MainKiMap005Dir0, the slot that the first four tables
            // fill.
            KIUtils::GetMainKiBrain(AvailableMaps::Hills, 0);
            ADD_FAILURE() << "accepted";
        } catch (const KiBrainError& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

// Unlike the race agent's tuning, whose new-asset distance of 0 is refused, the defaults here are
// usable as they stand.
TEST(LostKiSpecsTest, TheDeliveredAssetHoldsTheNewAssetValues) {
    const LostKiSpecs s = LostKiSpecs::Load();
    EXPECT_EQ(s.numberOfFixedUpdatesBetweenDecisions, 5);
    EXPECT_EQ(s.distanceToTargetCheckpoint, 5);
    EXPECT_EQ(s.distanceToTargetCheckpointInference, 15);
    EXPECT_EQ(s.maxDistanceFromCheckpoint, 50);
    EXPECT_EQ(s.maxDecisionStepsPerEpisode, 1000);
    EXPECT_EQ(s.angleForReachingCheckpoint, 45.0f);
    EXPECT_EQ(s.maxDifferenceInY, 50.0f);
    EXPECT_FALSE(s.observationLogOn);
}

// Each row holds a single field and expects that field in the message, so fields left out must not
// be reported ahead of it. Several rows sit just outside a limit: 31 for the target distance,
// 180.5 for the angle and 51 for the height difference, where the delivered 50 is accepted.
TEST(LostKiSpecsTest, ValuesOutsideTheRangesAreRefusedNamingTheField) {
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"numberOfFixedUpdatesBetweenDecisions": 0})", "numberOfFixedUpdatesBetweenDecisions"},
        {R"({"distanceToTargetCheckpoint": 31})", "distanceToTargetCheckpoint"},
        {R"({"distanceToTargetCheckpointInference": -1})", "distanceToTargetCheckpointInference"},
        // Both divide: the distance observation and the speed reward.
        {R"({"maxDistanceFromCheckpoint": 0})", "maxDistanceFromCheckpoint"},
        {R"({"maxDecisionStepsPerEpisode": 0})", "maxDecisionStepsPerEpisode"},
        {R"({"angleForReachingCheckpoint": 180.5})", "angleForReachingCheckpoint"},
        {R"({"maxDifferenceInY": 51})", "maxDifferenceInY"},
        {R"({"observationLogOn": 1})", "observationLogOn"},
        {R"({"maxDecisionStepsPerEpisode": 2.5})", "maxDecisionStepsPerEpisode"},
        {R"({"distanceToTarget": 5})", "distanceToTarget"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.json);
        try {
            LostKiSpecs::FromJson(nlohmann::json::parse(k.json), "LostKiSpecs");
            // Reached only when nothing was thrown; unlike the race agent's table, this one has no
            // row that should load.
            ADD_FAILURE() << "accepted";
        } catch (const LostKiSpecsError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("LostKiSpecs: ") + k.field), std::string::npos) << e.what();
        }
    }
    // A top level that is not an object gives the same error type as a bad field, so a caller
    // needs only one handler.
    EXPECT_THROW(LostKiSpecs::FromJson(nlohmann::json::array(), "LostKiSpecs"), LostKiSpecsError);
}
