// The trainer's own parts: its configuration's checks, its progress lines on a terminal and
// elsewhere, and the parameters' fingerprint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Sha256.h"
#include "train/CandidateSelection.h"
#include "train/EvaluationRace.h"
#include "train/TrainingConfig.h"
#include "train/TrainingProgress.h"

namespace {

using train::TrainingConfig;

// Tests the parts around a training run with hand-made input, without training anything.
// Configurations come from ForSlot, which fills in a slot's defaults, or from FromJson, which lays
// a document's members over them; Episodes() then turns the result into the rule that episodes are
// paid by. For the choice of a generation, ScoreTrials condenses lap trials into one score and
// PickCandidate selects among such scores. Progress output is captured in a temporary file and
// compared character by character, and the lap clock is fed lap counts with their times. The tests
// share helper functions but no state, so they can run in any order.
TEST(TrainingConfig, ASlotNamesItsTracksAndDirection) {
    const struct {
        const char* slot;
        std::vector<std::string> tracks;
    } cases[] = {
        {"MainKiMap005Dir0", {"Hills normal", "BrisasCircuit normal", "PellusCircuit normal"}},
        {"MainKiMap005Dir1", {"Hills reversed", "BrisasCircuit reversed", "PellusCircuit reversed"}},
        {"MainKiMap006Dir0", {"Desert normal"}},
        {"MainKiMap007Dir1", {"Port reversed"}},
        {"lostKIBrain", {"Hills normal", "Desert normal"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TrainingConfig::ForSlot(c.slot).TrackNames(), c.tracks) << c.slot;
}

TEST(TrainingConfig, TheRecoveryAgentIsJudgedOnTracksItDoesNotTrainOn) {
    const TrainingConfig defaults = TrainingConfig::ForSlot("lostKIBrain");
    ASSERT_EQ(defaults.evaluationTracks.size(), 2u);
    // Names are compared in full, map and direction together, so evaluating on a trained map in
    // the opposite direction would still pass.
    for (const auto& t : defaults.evaluationTracks)
        for (const auto& trained : defaults.tracks) EXPECT_NE(train::TrackDirectionName(t), train::TrackDirectionName(trained));
    // A given list replaces the slot's two default evaluation tracks instead of adding to them,
    // hence the expected size of 1.
    const auto given = TrainingConfig::FromJson(
        nlohmann::ordered_json::parse(R"({"slot": "lostKIBrain", "evaluationTracks": ["Port reversed"]})"), "test.json");
    ASSERT_EQ(given.evaluationTracks.size(), 1u);
    EXPECT_EQ(train::TrackDirectionName(given.evaluationTracks[0]), "Port reversed");
    EXPECT_TRUE(TrainingConfig::ForSlot("MainKiMap006Dir0").evaluationTracks.empty());
}

TEST(TrainingConfig, UnknownNamesAndMembersAreRefusedNamingThem) {
    // Each document breaks one rule, and the second column is a fragment the message must contain,
    // so a refusal for some unrelated reason still fails the case. The misspelt "generatons" shows
    // that an unknown member is an error and does not silently leave the default in place.
    const struct {
        const char* document;
        const char* named;  // part of the message
    } cases[] = {
        {R"({"slot": "MainKiMap008Dir0"})", "unknown slot \"MainKiMap008Dir0\""},
        {R"({"seed": 1})", "slot"},
        {R"({"slot": "MainKiMap006Dir0", "tracks": ["Moon normal"]})", "unknown track \"Moon\""},
        {R"({"slot": "MainKiMap006Dir0", "tracks": ["Desert sideways"]})", "unknown direction \"sideways\""},
        {R"({"slot": "MainKiMap006Dir0", "levels": ["HARD", "INSANE"]})", "unknown level \"INSANE\""},
        {R"({"slot": "MainKiMap006Dir0", "generatons": 5})", "generatons: unknown member"},
        {R"({"slot": "MainKiMap006Dir0", "pairs": 0})", "pairs"},
        {R"({"slot": "MainKiMap006Dir0", "fitness": "laps"})", "fitness"},
        {R"({"slot": "MainKiMap006Dir0", "fitness": "checkpoints-per-second", "earlyEndPenalty": 0.5})", "at least 1"},
        {R"({"slot": "MainKiMap006Dir0", "paidWithin": 10})", "paidWithin: holds only for"},
        {R"({"slot": "MainKiMap006Dir0", "recorded": {"when": 1}})", "recorded.when"},
        {R"({"slot": "lostKIBrain", "evaluationTracks": ["Moon normal"]})", "unknown track \"Moon\""},
        {R"({"slot": "lostKIBrain", "evaluationTracks": []})", "evaluationTracks"},
        {R"({"slot": "MainKiMap006Dir0", "selection": {"from": 5, "every": 5, "seed": 3}})", "selection.seed: unknown member"},
        {R"({"slot": "MainKiMap006Dir0", "selection": {"every": 5}})", "needs from and every"},
        {R"({"slot": "MainKiMap006Dir0", "selection": {"from": 5, "every": 0}})", "selection.every"},
        {R"({"slot": "MainKiMap006Dir0", "levels": ["HARD", "HARD"], "selection": {"from": 5, "every": 5}})", "two levels"},
        {R"({"slot": "lostKIBrain", "selection": {"from": 5, "every": 5}})", "race opponents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // ADD_FAILURE records the failure without throwing, so the remaining documents are still
        // tried. Just ConfigError is caught here: an exception of an unrelated type leaves the
        // loop and fails the whole test.
        try {
            TrainingConfig::FromJson(nlohmann::ordered_json::parse(c.document), "test.json");
            ADD_FAILURE() << "accepted";
        } catch (const train::ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(TrainingConfig, MembersGivenReplaceTheDefaultsAndTheFitnessSetsTheRule) {
    const auto c = TrainingConfig::FromJson(nlohmann::ordered_json::parse(R"({"slot": "MainKiMap007Dir0", "seed": 9,
        "levels": ["EASY"], "generations": 12, "fitness": "checkpoint-reward", "goalCrossings": 7,
        "recorded": {"codeRevision": "abc", "wallSeconds": 5, "threads": 3}})"), "test.json");
    EXPECT_EQ(c.seed, 9u);
    EXPECT_EQ(c.generations, 12);
    EXPECT_EQ(c.LevelNames(), std::vector<std::string>{"EASY"});
    EXPECT_EQ(c.recordedCodeRevision, "abc");
    EXPECT_EQ(c.recordedThreads, 3);
    // "checkpoint-reward" sets the speed part beyond 5 m and an early-end penalty of 0, although
    // the document gives neither number; the goal crossings come from the document itself.
    const train::EpisodeSetup written = c.Episodes();
    EXPECT_EQ(written.rule.goalCrossings, 7);
    EXPECT_EQ(written.rule.speedPartBeyond_m, 5.0f);
    EXPECT_EQ(written.rule.earlyEndPenalty, 0.0f);
    // Without a fitness member the slot's default rule holds: a negative speedPartBeyond_m, a
    // penalty of 1 and no ending by the supervisor.
    const train::EpisodeSetup everywhere = TrainingConfig::ForSlot("MainKiMap007Dir0").Episodes();
    EXPECT_LT(everywhere.rule.speedPartBeyond_m, 0.0f);
    EXPECT_EQ(everywhere.rule.earlyEndPenalty, 1.0f);
    EXPECT_FALSE(everywhere.rule.supervisorEnds);
    const train::EpisodeSetup supervised =
        TrainingConfig::FromJson(nlohmann::ordered_json::parse(R"({"slot": "MainKiMap007Dir0", "fitness": "checkpoint-reward-supervised"})"),
                                 "test.json")
            .Episodes();
    // The supervised variant agrees with the default rule in the speed part and the penalty;
    // supervisorEnds is what tells the two apart here.
    EXPECT_LT(supervised.rule.speedPartBeyond_m, 0.0f);
    EXPECT_EQ(supervised.rule.earlyEndPenalty, 1.0f);
    EXPECT_TRUE(supervised.rule.supervisorEnds);
    EXPECT_FALSE(supervised.rule.paidPerSecond);
    const train::EpisodeSetup perSecond =
        TrainingConfig::FromJson(nlohmann::ordered_json::parse(
                                     R"({"slot": "MainKiMap007Dir0", "fitness": "checkpoints-per-second", "earlyEndPenalty": 3})"),
                                 "test.json")
            .Episodes();
    EXPECT_TRUE(perSecond.rule.paidPerSecond);
    EXPECT_TRUE(perSecond.rule.supervisorEnds);
    // An explicit earlyEndPenalty overrides the value that comes with the fitness. For this
    // fitness it has to be at least 1, as the refused 0.5 in the test above shows.
    EXPECT_EQ(perSecond.rule.earlyEndPenalty, 3.0f);
    EXPECT_EQ(perSecond.rule.paidWithin_m, 0.0f);  // every crossing counts unless a reach is given
    const auto later = TrainingConfig::FromJson(nlohmann::ordered_json::parse(R"({"slot": "MainKiMap007Dir0",
        "fitness": "checkpoints-per-second", "earlyEndPenalty": 2, "paidWithin": 10, "paidWithinFrom": 200})"), "test.json");
    // With paidWithinFrom set to 200, the rule from Episodes() still carries 0 and the reach
    // depends on the generation: PaidWithinAt gives 0 for 199 and 10 from generation 200. Code
    // that needs the reach for a particular generation therefore has to ask PaidWithinAt.
    EXPECT_EQ(later.Episodes().rule.paidWithin_m, 0.0f);
    EXPECT_EQ(later.PaidWithinAt(199), 0.0f);
    EXPECT_EQ(later.PaidWithinAt(200), 10.0f);
}

TEST(TrainingConfig, SelectionCandidatesAreTheGenerationsFromItsStartEveryStepAndTheLast) {
    const auto c = TrainingConfig::FromJson(nlohmann::ordered_json::parse(R"({"slot": "MainKiMap007Dir0",
        "generations": 100, "selection": {"from": 60, "every": 15, "seeds": 24, "laps": 1}})"), "test.json");
    EXPECT_EQ(c.selection.seeds, 24);
    EXPECT_EQ(c.selection.laps, 1);
    std::vector<int> candidates;
    // Generations count from 1 and include the last one. From 60 in steps of 15 come 60, 75 and
    // 90; the next step, 105, lies past the end, so 100 joins as the last generation although it
    // is off the step.
    for (int g = 1; g <= c.generations; ++g)
        if (c.selection.IsCandidate(g, c.generations)) candidates.push_back(g);
    EXPECT_EQ(candidates, (std::vector<int>{60, 75, 90, 100}));
    // --generations 10 (the prefix fingerprint) ends before the first: the run keeps its last.
    EXPECT_TRUE(c.selection.IsCandidate(10, 10));
    // Generation 9 is neither at or past the start of 60 nor the last of 10, so it is no
    // candidate.
    EXPECT_FALSE(c.selection.IsCandidate(9, 10));
    const TrainingConfig none = TrainingConfig::ForSlot("MainKiMap007Dir0");
    // With selection off, IsCandidate still accepts the last generation, so a run without a
    // selection block ends up with exactly one candidate.
    EXPECT_FALSE(none.selection.Enabled());
    EXPECT_FALSE(none.selection.IsCandidate(60, 100));
    EXPECT_TRUE(none.selection.IsCandidate(100, 100));
}

// One level's trials: four timed laps with a mean of `lap` seconds, in six laps driven (two trials
// with their out-laps) unless given.
train::LevelTrials levelTrials(double lap, int respawns = 0, int restarts = 0, int unfinished = 0, int drivenLaps = 6) {
    train::LevelTrials row;
    // The offsets cancel out: for lap = 60 the times are 59, 61, 60 and 60, whose mean is 60. The
    // individual laps differ, so a score built on the best lap or the first one would not match
    // the expected steps.
    row.lapTimes_s = {lap - 1.0, lap + 1.0, lap, lap};
    row.drivenLaps = drivenLaps;
    row.respawns = respawns;
    row.lapRestarts = restarts;
    row.unfinished = unfinished;
    return row;
}

// A step is the mean lap of one level divided by that of the next faster level, minus 1, and the
// score is the smallest step on any track. In "every step" Hills gives 60/55 and 55/50, Port gives
// 66/60 and 60/57; the last is smallest, so the score is about 0.053. A faster level that laps
// slower makes its step negative: 50/51 - 1 is about -0.02.
TEST(CandidateSelection, TheScoreIsTheSmallestLevelStepOverEveryTrackAndAFaultDisqualifies) {
    const std::vector<train::TrackDirection> tracks{{AvailableMaps::Hills, RaceDirection::REVERSED},
                                                    {AvailableMaps::Port, RaceDirection::NORMAL}};
    const std::vector<AvailableKis> levels{AvailableKis::HARD, AvailableKis::EXTREME, AvailableKis::IMPOSSIBLE};
    const struct {
        const char* what;
        std::vector<train::LevelTrials> hills, port;
        double smallestStep;
        const char* fault;  // part of it; "" when it qualifies
    } cases[] = {
        {"every step", {levelTrials(60), levelTrials(55), levelTrials(50)}, {levelTrials(66), levelTrials(60), levelTrials(57)},
         60.0 / 57.0 - 1.0, ""},
        {"a faster level slower", {levelTrials(60), levelTrials(50), levelTrials(51)}, {levelTrials(66), levelTrials(60), levelTrials(50)},
         50.0 / 51.0 - 1.0, ""},
        {"0.2 respawns per lap still qualify", {levelTrials(60), levelTrials(55), levelTrials(50)},
         {levelTrials(66), levelTrials(60, 2, 0, 0, 10), levelTrials(50)}, 60.0 / 55.0 - 1.0, ""},
        {"more do not", {levelTrials(60), levelTrials(55), levelTrials(50, 2)}, {levelTrials(66), levelTrials(60), levelTrials(50)},
         60.0 / 55.0 - 1.0, "Hills reversed IMPOSSIBLE: 2 respawns in 6 laps"},
        {"a lap restart", {levelTrials(60), levelTrials(55), levelTrials(50)}, {levelTrials(66, 0, 1), levelTrials(60), levelTrials(50)},
         60.0 / 55.0 - 1.0, "Port normal HARD: 1 lap restarts"},
        {"an unfinished trial", {levelTrials(60), levelTrials(55), levelTrials(50)}, {levelTrials(66), levelTrials(60), levelTrials(50, 0, 0, 1)},
         60.0 / 55.0 - 1.0, "Port normal IMPOSSIBLE: 1 unfinished"},
    };
    // The respawn cases sit on both sides of the limit: 2 respawns in 10 laps are 0.2 per lap and
    // qualify, 2 in 6 laps are about 0.33 and do not. A single lap restart or unfinished trial is
    // enough to disqualify.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const train::CandidateScore score = train::ScoreTrials(40, tracks, levels, {c.hills, c.port});
        EXPECT_EQ(score.generation, 40);
        // The step is checked for disqualified candidates as well, because a fault is recorded
        // beside the score and does not replace it. The tolerance absorbs rounding in the means
        // and the division.
        EXPECT_NEAR(score.smallestStep, c.smallestStep, 1e-12);
        if (*c.fault == '\0') EXPECT_TRUE(score.Qualified()) << score.fault;
        else EXPECT_NE(score.fault.find(c.fault), std::string::npos) << score.fault;
    }
    // A level with no lap at all scores as the worst possible step, not as a lap of 0 s.
    train::LevelTrials none;
    // Driven laps without any timed lap leave no mean to compare. Taking it as 0 s would make the
    // step to the 50 s level 0/50 - 1 = -1, a finite number; the expected result is minus
    // infinity, which ranks below every finite step.
    none.drivenLaps = 6;
    none.unfinished = 2;
    const train::CandidateScore lost =
        train::ScoreTrials(1, {tracks[0]}, levels, {{levelTrials(60), none, levelTrials(50)}});
    EXPECT_FALSE(lost.Qualified());
    EXPECT_TRUE(std::isinf(lost.smallestStep) && lost.smallestStep < 0);
}

TEST(CandidateSelection, TheQualifiedCandidateWithTheLargestSmallestStepIsKeptElseTheLast) {
    // Any non-empty fault disqualifies, so the wording used here does not matter.
    const auto score = [](int generation, double step, bool qualified) {
        train::CandidateScore s;
        s.generation = generation;
        s.smallestStep = step;
        if (!qualified) s.fault = "a lap restart";
        return s;
    };
    // The kept value is an index into scores, not a generation number. In the second case index 1
    // has the largest step, 0.09, but is disqualified, so index 2 with 0.03 wins over index 0 with
    // 0.02.
    const struct {
        const char* what;
        std::vector<train::CandidateScore> scores;
        size_t kept;
    } cases[] = {
        {"the largest", {score(60, 0.02, true), score(70, 0.05, true), score(80, 0.03, true)}, 1},
        {"a disqualified one is passed over", {score(60, 0.02, true), score(70, 0.09, false), score(80, 0.03, true)}, 2},
        {"of equals the later", {score(60, 0.04, true), score(70, 0.04, true), score(80, 0.01, true)}, 1},
        {"none qualified: the last", {score(60, 0.04, false), score(70, 0.05, false)}, 1},
        {"one", {score(80, -0.1, false)}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(train::PickCandidate(c.scores), c.kept) << c.what;
    // Levels come back in order of difficulty and without repeats. ScoreTrials compares
    // neighbouring levels, so a wrong order would turn steps around, and a repeated level would
    // compare with itself and give a step of 0.
    EXPECT_EQ(train::SelectionLevels({AvailableKis::IMPOSSIBLE, AvailableKis::EASY, AvailableKis::IMPOSSIBLE, AvailableKis::HARD}),
              (std::vector<AvailableKis>{AvailableKis::EASY, AvailableKis::HARD, AvailableKis::IMPOSSIBLE}));
    using D = RaceDirection;
    const train::TrackDirection hillsR{AvailableMaps::Hills, D::REVERSED}, hillsN{AvailableMaps::Hills, D::NORMAL},
        brisaR{AvailableMaps::BrisasCircuit, D::REVERSED};
    // Tracks lose their repeats too but keep the order of first appearance. The two directions of
    // one map count as different tracks, so Hills stays in twice.
    EXPECT_EQ(train::SelectionTracks({hillsR, brisaR, hillsR, hillsN, brisaR}),
              (std::vector<train::TrackDirection>{hillsR, brisaR, hillsN}));
}

// Elapsed time grows by 30 s per generation, which makes the remaining time easy to predict: after
// generation 1 of 4, three more at 30 s each leave 1m30s; after generation 3, one leaves 30s.
train::GenerationProgress progressAt(int generation, bool heldOut) {
    train::GenerationProgress p;
    p.report.generation = generation;
    p.report.meanReward = 0.25;
    p.report.bestReward = 0.75;
    p.totalGenerations = 4;
    p.elapsed_s = 30.0 * generation;
    if (heldOut) p.heldOut = 0.5;
    return p;
}

// Returns everything the progress object wrote for the given generations, control characters
// included. The terminal flag is passed in, so terminal output can be tested although the target
// is an ordinary temporary file.
std::string written(bool terminal, const std::vector<train::GenerationProgress>& generations) {
    std::FILE* file = std::tmpfile();
    train::TrainingProgress progress(file, terminal, "MainKiMap006Dir0");
    for (const auto& g : generations) progress.Generation(g);
    progress.Finish();
    // A C stream that was written to must be repositioned before it is read; rewind does that and
    // goes back to the first byte.
    std::rewind(file);
    std::string text;
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file)) text += static_cast<char>(ch);
    std::fclose(file);
    return text;
}

TEST(TrainingProgress, WithoutATerminalOnePlainLinePerGenerationWithEveryField) {
    const std::string text = written(false, {progressAt(1, false), progressAt(2, true), progressAt(3, false)});
    EXPECT_EQ(text,
              "MainKiMap006Dir0: generation 1/4  mean 0.2500  best 0.7500  elapsed 30s  left ~1m30s\n"
              "MainKiMap006Dir0: generation 2/4  mean 0.2500  best 0.7500  held-out 0.5000  elapsed 1m00s  left ~1m00s\n"
              "MainKiMap006Dir0: generation 3/4  mean 0.2500  best 0.7500  elapsed 1m30s  left ~30s\n");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST(TrainingProgress, OnATerminalTheLineIsRedrawnAndAHeldOutFigureStays) {
    // Only generation 3 has a held-out figure, placed in the middle so that the test sees both
    // what comes before it and what follows it.
    const std::string text = written(true, {progressAt(1, false), progressAt(2, false), progressAt(3, true), progressAt(4, false)});
    const std::string line1 = "MainKiMap006Dir0: generation 1/4  mean 0.2500  best 0.7500  elapsed 30s  left ~1m30s";
    const std::string line2 = "MainKiMap006Dir0: generation 2/4  mean 0.2500  best 0.7500  elapsed 1m00s  left ~1m00s";
    const std::string line3 =
        "MainKiMap006Dir0: generation 3/4  mean 0.2500  best 0.7500  held-out 0.5000  elapsed 1m30s  left ~30s";
    const std::string line4 = "MainKiMap006Dir0: generation 4/4  mean 0.2500  best 0.7500  elapsed 2m00s  left ~0s";
    // Each redraw returns to the line start with \r and clears the rest with \x1b[K, so a shorter
    // line leaves no tail of a longer one. The newline after line3 moves the cursor on, so line4
    // does not overwrite the held-out figure; the final newline leaves the cursor on a fresh row.
    EXPECT_EQ(text, "\r" + line1 + "\x1b[K\r" + line2 + "\x1b[K\r" + line3 + "\x1b[K\n\r" + line4 + "\x1b[K\n");
}

// Rounding to whole seconds comes before the split into units: 59.6 becomes 60 and reads 1m00s,
// not 60s. From an hour on the seconds are dropped, so 3725 s (1 h, 2 min, 5 s) reads 1h02m, and a
// negative duration reads as 0s.
TEST(TrainingProgress, DurationsReadAsAPersonWouldSayThem) {
    EXPECT_EQ(train::FormatDuration(0.4), "0s");
    EXPECT_EQ(train::FormatDuration(59.6), "1m00s");
    EXPECT_EQ(train::FormatDuration(3725.0), "1h02m");
    EXPECT_EQ(train::FormatDuration(-3.0), "0s");
}

// The longest message has 56 bytes. With at least one byte of padding and the 8-byte length it
// needs 65 bytes, one more than a 64-byte block holds.
TEST(Sha256, KnownDigests) {
    EXPECT_EQ(engine::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(engine::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks: the padding spills into a second one.
    EXPECT_EQ(engine::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// Lap 1 is the out-lap, so timing starts when the count reaches 2, and each further rise closes
// one lap. In the first case lap 2 runs from 25 to 45.5 and lap 3 from 45.5 to 66, 20.5 s each;
// seeing the same count again, as at 50, changes nothing.
TEST(RaceLapClock, LapsAreTimedBetweenTheRacesLapChangesAndARestartDropsTheLapUnderWay) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> seen;  // the race's lap count at a frame's game time
        std::vector<double> laps;
        int restarts;
    };
    // A fall back to lap 1 counts as a restart and discards the open lap, while laps already
    // closed stay. In the third case 25 to 45 is kept as 20, the 15 s up to the restart at 60
    // vanish, and timing resumes at 80 to give 21.
    const Case cases[] = {
        {"out-lap, then two laps", {{0, 1}, {1, 5}, {1, 9}, {2, 25}, {3, 45.5}, {3, 50}, {4, 66}}, {20.5, 20.5}, 0},
        {"the out-lap alone is not timed", {{0, 1}, {1, 5}, {2, 25}}, {}, 0},
        {"back to lap 1 in a timed lap", {{1, 5}, {2, 25}, {3, 45}, {1, 60}, {2, 80}, {3, 101}}, {20, 21}, 1},
        {"back to lap 1 from the first timed lap", {{1, 5}, {2, 25}, {1, 30}, {2, 50}, {3, 70}}, {20}, 1},
        {"twice", {{1, 5}, {2, 25}, {1, 30}, {2, 50}, {1, 55}, {2, 70}, {3, 95}}, {25}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own clock, so laps and restarts do not carry over from the case
        // before.
        train::RaceLapClock clock;
        clock.Start(0.0);
        for (const auto& [lap, now] : c.seen) clock.Observe(lap, now);
        // Exact comparison of doubles works here because all the times are whole or half seconds,
        // which binary floating point holds without rounding.
        EXPECT_EQ(clock.LapTimes(), c.laps);
        EXPECT_EQ(clock.Restarts(), c.restarts);
    }
}

}  // namespace
