// Registers the agent runtime's component types for template files.
#pragma once

namespace engine {

// "BehaviourParameters": behaviourName, vectorObservationSize, discreteBranches (array),
//   continuousActions, behaviourType ("Default", "HeuristicOnly", "InferenceOnly"),
//   model (a policy resource path), deterministicInference, samplingSeed.
// "RayPerceptionSensor": sensorName, detectableTags (array), raysPerDirection, maxRayDegrees,
//   rayLength, rayLayerMask, startVerticalOffset, endVerticalOffset.
void registerAgentComponents();

}  // namespace engine
