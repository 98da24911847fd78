/*
 * Reads the table of policy paths and loads single policies, refusing those whose inputs or
 * outputs do not suit their agent. The usual path is Load, then PathOf for a slot, then LoadPolicy
 * with the path found. kSlots and paths share one index, which ties a slot name to its entry. Load
 * does not open the policy files, so a wrong path shows only in LoadPolicy.
 */
#include "opponents/KiBrains.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/PolicyModel.h"

KiBrains KiBrains::Load(const std::string& resourcePath) {
    nlohmann::json document;
    try {
        // Reading and parsing share one try block, so callers see a KiBrainError for either
        // failure.
        document = nlohmann::json::parse(engine::Resources::loadText(resourcePath));
    } catch (const std::exception& e) {
        throw KiBrainError(resourcePath + ": " + e.what());
    }
    if (!document.is_object()) throw KiBrainError(resourcePath + ": must be an object of policy paths");
    KiBrains brains;
    for (auto it = document.begin(); it != document.end(); ++it) {
        size_t i = 0;
        while (i < kSlots.size() && kSlots[i] != it.key()) ++i;
        // An unknown key fails the whole load, so a misspelt slot cannot pass unnoticed. A slot
        // missing from the document is accepted and keeps an empty path, which LoadPolicy rejects.
        if (i == kSlots.size()) throw KiBrainError(resourcePath + ": \"" + it.key() + "\" is not a policy slot");
        if (!it->is_string()) throw KiBrainError(resourcePath + ": slot " + it.key() + " must hold a resource path");
        brains.paths[i] = it->get<std::string>();
    }
    return brains;
}

const std::string& KiBrains::PathOf(std::string_view slot) const {
    for (size_t i = 0; i < kSlots.size(); ++i)
        if (kSlots[i] == slot) return paths[i];
    throw KiBrainError(std::string(kResourcePath) + ": no slot " + std::string(slot));
}

std::shared_ptr<const engine::PolicyModel> KiBrains::LoadPolicy(std::string_view slot, const std::string& path) {
    // Built before the first check so that every error below names the slot and its file.
    const std::string where = "policy slot " + std::string(slot) + " (" + (path.empty() ? "no file" : path) + ")";
    if (path.empty()) throw KiBrainError(where + ": the slot names no policy");
    std::shared_ptr<const engine::PolicyModel> model;
    try {
        model = engine::PolicyFile::loadResource(path);
    } catch (const std::exception& e) {
        throw KiBrainError(where + ": " + e.what());
    }
    // The recovery agent sees six values and decides steering and throttle; the race opponent
    // sees eight and decides drifting too.
    const bool lost = slot == "lostKIBrain";
    const int observations = lost ? 6 : 8;
    const std::vector<int> branches = lost ? std::vector<int>{3, 3} : std::vector<int>{3, 3, 2};
    const engine::ActionShape& shape = model->actionShape();
    // Branch sizes must match in order as well as in number: {2, 3, 3} is refused where {3, 3, 2}
    // is expected, and so is a policy with continuous outputs.
    if (model->observationSize() != observations || shape.discreteBranches != branches || shape.continuousSize != 0)
        throw KiBrainError(where + (lost ? ": the policy does not take 6 observations and give the branches 3, 3"
                                         : ": the policy does not take 8 observations and give the branches 3, 3, 2"));
    return model;
}
