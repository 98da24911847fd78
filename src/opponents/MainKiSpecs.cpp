/*
 * Turns the tuning asset's JSON text into a MainKiSpecs: Load fetches and parses the text, and
 * FromJson checks and copies the values. FromJson starts from an object that holds the defaults,
 * refuses unknown names first and then reads each field, the numeric ones with their allowed
 * range.
 */
#include "opponents/MainKiSpecs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "opponents/SpecsFieldReader.h"

MainKiSpecs MainKiSpecs::Load(const std::string& resourcePath) {
    return FromJson(SpecsFieldReader<MainKiSpecsError>::Parse(engine::Resources::loadText(resourcePath), resourcePath),
                    resourcePath);
}

MainKiSpecs MainKiSpecs::FromJson(const nlohmann::json& document, const std::string& source) {
    MainKiSpecs s;
    SpecsFieldReader<MainKiSpecsError> r(document, source);
    // A new field needs its name in this list as well as a read below, or an asset that uses it is
    // refused as having an unknown member.
    r.requireKnownOnly({"numberOfFixedUpdatesBetweenDecisions", "maxDecisionBetweenCheckpoints",
                        "maxDistanceToCheckpoint", "rewardMultiplier", "toSlowPenalty", "distanceBetweenCheckpoints",
                        "observationLogOn", "differenceMaxToTargetSpeed", "endEpisodeLogOn"},
                       "opponent specification");
    r.integer("numberOfFixedUpdatesBetweenDecisions", s.numberOfFixedUpdatesBetweenDecisions, 1, 30);
    r.integer("maxDecisionBetweenCheckpoints", s.maxDecisionBetweenCheckpoints, 1, 2000);
    r.number("maxDistanceToCheckpoint", s.maxDistanceToCheckpoint, 1.0f, 20.0f);
    r.number("rewardMultiplier", s.rewardMultiplier, 0.0f, 10.0f);
    r.number("toSlowPenalty", s.toSlowPenalty, 0.0f, 1.0f);
    r.number("distanceBetweenCheckpoints", s.distanceBetweenCheckpoints, 1.0f, 200.0f);
    r.flag("observationLogOn", s.observationLogOn);
    r.integer("differenceMaxToTargetSpeed", s.differenceMaxToTargetSpeed, 0, 100);
    r.flag("endEpisodeLogOn", s.endEpisodeLogOn);
    return s;
}
