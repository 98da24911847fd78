/*
 * Builds behaviour parameters and ray sensors from template properties and registers both
 * factories by type name. Each factory starts from a newly made component, overwrites its fields
 * with the properties it reads, and throws ResourceError, prefixed with the bag's context, for
 * values it rejects. For behaviour parameters the order matters: name, then action shape, then
 * model, because each later step relies on the earlier ones.
 */
#include "engine/ml/AgentComponents.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/ml/BehaviourParameters.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/RayPerceptionSensor.h"

namespace engine {
namespace {

// Gives an empty list when the property is null. A fractional entry such as 2.5 is an error, not
// rounded.
std::vector<int> readIntArray(PropertyBag& p, std::string_view name) {
    const auto& json = p.getJson(name);
    std::vector<int> out;
    if (json.is_null()) return out;
    if (!json.is_array()) throw ResourceError(p.context() + ": property \"" + std::string(name) + "\" must be an array");
    for (const auto& v : json) {
        if (!v.is_number_integer())
            throw ResourceError(p.context() + ": property \"" + std::string(name) + "\" must hold whole numbers");
        out.push_back(v.get<int>());
    }
    return out;
}

std::unique_ptr<Component> makeBehaviourParameters(PropertyBag& p) {
    auto params = std::make_unique<BehaviourParameters>();
    // Set first, because the errors thrown by setActionShape and setModel quote the name.
    params->setBehaviourName(p.getString("behaviourName", params->behaviourName()));
    params->setVectorObservationSize(p.getInt("vectorObservationSize", 0));
    ActionShape shape;
    shape.discreteBranches = readIntArray(p, "discreteBranches");
    shape.continuousSize = p.getInt("continuousActions", 0);
    // The shape's own checks throw std::invalid_argument; rethrowing adds the template context to
    // the message.
    try {
        params->setActionShape(std::move(shape));
    } catch (const std::invalid_argument& e) {
        throw ResourceError(p.context() + ": " + e.what());
    }
    const std::string type = p.getString("behaviourType", "Default");
    auto parsed = behaviourTypeFromName(type);
    if (!parsed)
        throw ResourceError(p.context() + ": behaviourType \"" + type +
                            "\" is not Default, HeuristicOnly or InferenceOnly");
    params->setBehaviourType(*parsed);
    params->setDeterministicInference(p.getBool("deterministicInference", true));
    params->setSamplingSeed(static_cast<uint64_t>(p.getInt("samplingSeed", 1)));
    const std::string model = p.getString("model", "");
    // Loaded after the shape is set, so a model with other actions is refused here. If the
    // template declares no actions, the shape is still empty and setModel adopts the model's.
    if (!model.empty()) {
        try {
            params->setModel(PolicyFile::loadResource(model));
        } catch (const std::exception& e) {  // missing, damaged or of other actions
            throw ResourceError(p.context() + ": model: " + e.what());
        }
    }
    return params;
}

std::unique_ptr<Component> makeRayPerceptionSensor(PropertyBag& p) {
    auto s = std::make_unique<RayPerceptionSensor>();
    s->sensorName = p.getString("sensorName", s->sensorName);
    const auto& tags = p.getJson("detectableTags");
    // A null property leaves the sensor's tag list as constructed; otherwise tags are appended in
    // the order written.
    if (!tags.is_null()) {
        if (!tags.is_array()) throw ResourceError(p.context() + ": property \"detectableTags\" must be an array");
        for (const auto& t : tags) {
            if (!t.is_string()) throw ResourceError(p.context() + ": property \"detectableTags\" must hold strings");
            s->detectableTags.push_back(t.get<std::string>());
        }
    }
    s->raysPerDirection = p.getInt("raysPerDirection", s->raysPerDirection);
    if (s->raysPerDirection < 0) throw ResourceError(p.context() + ": raysPerDirection must be 0 or more");
    s->maxRayDegrees = p.getFloat("maxRayDegrees", s->maxRayDegrees);
    s->rayLength = p.getFloat("rayLength", s->rayLength);
    if (const auto& mask = p.getJson("rayLayerMask"); !mask.is_null()) {
        // Tested as 64 bits before narrowing: 4294967296 would otherwise wrap to 0 and leave an
        // empty mask. Negative and fractional numbers fail the first test.
        if (!mask.is_number_unsigned() || mask.get<uint64_t>() > 0xFFFFFFFFull)
            throw ResourceError(p.context() + ": rayLayerMask must be a whole number from 0 to 4294967295");
        s->rayLayerMask = static_cast<uint32_t>(mask.get<uint64_t>());
    }
    s->startVerticalOffset = p.getFloat("startVerticalOffset", s->startVerticalOffset);
    s->endVerticalOffset = p.getFloat("endVerticalOffset", s->endVerticalOffset);
    return s;
}

}  // namespace

// The factories are local to this file, so the names registered here are how templates reach them.
void registerAgentComponents() {
    ComponentRegistry::add("BehaviourParameters", makeBehaviourParameters);
    ComponentRegistry::add("RayPerceptionSensor", makeRayPerceptionSensor);
}

}  // namespace engine
