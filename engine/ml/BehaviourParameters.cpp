/*
 * Converts behaviour types to and from their names and keeps a behaviour's action shape and model
 * in agreement. Whichever of the two is set second is checked against the first, and a mismatch
 * throws before anything is stored, so a failed call leaves the previous shape, model and device
 * in place.
 */
#include "engine/ml/BehaviourParameters.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

std::string_view behaviourTypeName(BehaviourType type) {
    switch (type) {
        case BehaviourType::Default: return "Default";
        case BehaviourType::HeuristicOnly: return "HeuristicOnly";
        case BehaviourType::InferenceOnly: return "InferenceOnly";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Default";
}

// Matches exactly, including case: "default" gives nullopt.
std::optional<BehaviourType> behaviourTypeFromName(std::string_view name) {
    for (BehaviourType t : {BehaviourType::Default, BehaviourType::HeuristicOnly, BehaviourType::InferenceOnly})
        if (behaviourTypeName(t) == name) return t;
    return std::nullopt;
}

void BehaviourParameters::setActionShape(ActionShape shape) {
    for (int size : shape.discreteBranches)
        if (size < 1)
            throw std::invalid_argument(
                fmt::format("behaviour \"{}\": every discrete branch needs at least one choice", behaviourName_));
    if (shape.continuousSize < 0)
        throw std::invalid_argument(fmt::format("behaviour \"{}\": negative continuous action count", behaviourName_));
    if (model_ && model_->actionShape() != shape)
        throw std::invalid_argument(fmt::format("behaviour \"{}\": actions ({}) do not fit its model ({})",
                                                behaviourName_, shape.describe(), model_->actionShape().describe()));
    actionShape_ = std::move(shape);
}

void BehaviourParameters::setModel(std::shared_ptr<const PolicyModel> model, InferenceDevice device) {
    if (model) {
        // No branches and no continuous actions counts as never set, so the model's shape is
        // adopted.
        const bool unset = actionShape_.discreteBranches.empty() && actionShape_.continuousSize == 0;
        if (unset)
            actionShape_ = model->actionShape();
        else if (model->actionShape() != actionShape_)
            throw std::invalid_argument(fmt::format("behaviour \"{}\": the model's actions ({}) differ from the "
                                                    "behaviour's ({})",
                                                    behaviourName_, model->actionShape().describe(),
                                                    actionShape_.describe()));
    }
    // Removing the model with null keeps the current shape, even one adopted from that model.
    model_ = std::move(model);
    device_ = device;
}

}  // namespace engine
