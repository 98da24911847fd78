/*
 * Turns the JSON tuning asset into a checked value object: Load fetches and parses the text, then
 * FromJson copies each field over the in-class defaults, and both pass the resource path along so
 * a refusal can name its source.
 */
#include "prototypes/EnemyKiV7Specs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "opponents/SpecsFieldReader.h"

EnemyKiV7Specs EnemyKiV7Specs::Load(const std::string& resourcePath) {
    return FromJson(SpecsFieldReader<EnemyKiV7SpecsError>::Parse(engine::Resources::loadText(resourcePath), resourcePath),
                    resourcePath);
}

EnemyKiV7Specs EnemyKiV7Specs::FromJson(const nlohmann::json& document, const std::string& source) {
    EnemyKiV7Specs s;
    SpecsFieldReader<EnemyKiV7SpecsError> r(document, source);
    r.requireKnownOnly({"decisionsPerEpisode", "notOnAsphaltPenaltyFactor", "wallCollisionPenalty",
                        "differenceMaxToTargetSpeed"},
                       "V7 agent's specification");
    // The lower bound of 1 refuses an episode without decisions, while the three fields below
    // accept 0.
    r.integer("decisionsPerEpisode", s.decisionsPerEpisode, 1, 10000);
    r.number("notOnAsphaltPenaltyFactor", s.notOnAsphaltPenaltyFactor, 0.0f, 10.0f);
    r.number("wallCollisionPenalty", s.wallCollisionPenalty, 0.0f, 10.0f);
    r.integer("differenceMaxToTargetSpeed", s.differenceMaxToTargetSpeed, 0, 100);
    return s;
}
