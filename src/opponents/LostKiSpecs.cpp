/*
 * Reads the recovery agent's tuning values from a JSON asset into a struct. Loading fetches the
 * text, parses it and hands the document on to the field-by-field reading, which can also be
 * called directly with a document. The resource path travels along as the source name for error
 * messages.
 */
#include "opponents/LostKiSpecs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "opponents/SpecsFieldReader.h"

LostKiSpecs LostKiSpecs::Load(const std::string& resourcePath) {
    return FromJson(SpecsFieldReader<LostKiSpecsError>::Parse(engine::Resources::loadText(resourcePath), resourcePath),
                    resourcePath);
}

LostKiSpecs LostKiSpecs::FromJson(const nlohmann::json& document, const std::string& source) {
    LostKiSpecs s;
    SpecsFieldReader<LostKiSpecsError> r(document, source);
    // A new field needs its name here as well as its own read below.
    r.requireKnownOnly({"numberOfFixedUpdatesBetweenDecisions", "distanceToTargetCheckpoint",
                        "distanceToTargetCheckpointInference", "maxDistanceFromCheckpoint", "maxDecisionStepsPerEpisode",
                        "angleForReachingCheckpoint", "maxDifferenceInY", "observationLogOn"},
                       "recovery agent's specification");
    // The last two arguments are the lowest and highest accepted value. They repeat the ranges
    // noted beside the fields in the header, so change both together.
    r.integer("numberOfFixedUpdatesBetweenDecisions", s.numberOfFixedUpdatesBetweenDecisions, 1, 30);
    r.integer("distanceToTargetCheckpoint", s.distanceToTargetCheckpoint, 0, 30);
    r.integer("distanceToTargetCheckpointInference", s.distanceToTargetCheckpointInference, 0, 30);
    r.integer("maxDistanceFromCheckpoint", s.maxDistanceFromCheckpoint, 1, 100);
    r.integer("maxDecisionStepsPerEpisode", s.maxDecisionStepsPerEpisode, 1, 2000);
    r.number("angleForReachingCheckpoint", s.angleForReachingCheckpoint, 0.0f, 180.0f);
    r.number("maxDifferenceInY", s.maxDifferenceInY, 0.0f, 50.0f);
    r.flag("observationLogOn", s.observationLogOn);
    return s;
}
