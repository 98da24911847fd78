// Policy files: a trained policy as JSON, checked in full on load so that a damaged or
// mismatched file is refused with a message naming it, never run.
//
// {
//   "format": "tiltrally-policy", "version": 1,
//   "observations": 8, "discreteBranches": [3, 3, 2], "continuousActions": 0,
//   "layers": [ { "inputs": 8, "outputs": 32, "activation": "tanh",
//                 "weights": [[...8 numbers...], ... 32 rows, one per output ...],
//                 "biases": [...32 numbers...] }, ... ],
//   "provenance": { "seed": 7, "codeRevision": "1a2b3c4", "trainer": "evolution-strategies",
//                   "figures": { "generations": 200, "meanReward": 0.93 } }
// }
// The last layer gives one output per discrete choice (branch by branch) then one per continuous action.
// "continuousActions", "trainer" and "figures" may be left out; everything else is required.
// Version 2 provenance may also hold "config", "tracks", "levels", the car tuning it trained on,
// "wallSeconds", "threads" and "prefixHash": {"generations": n, "sha256": hex of the parameters after
// n generations}.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ml/PolicyModel.h"

namespace engine {

class PolicyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PolicyFile {
public:
    static constexpr std::string_view kFormat = "tiltrally-policy";
    // Version 2 adds the training record to the provenance; version 1 files still read.
    static constexpr int kVersion = 2;

    // Each throws PolicyFileError naming `source` (or the file) and the first problem found.
    static PolicyModel parse(const nlohmann::json& document, std::string_view source);
    static PolicyModel parseText(std::string_view text, std::string_view source);
    static PolicyModel load(const std::filesystem::path& file);
    // A policy asset under the resource root ("ML-KI/Brains/AgentV8" -> ".json"); a missing one raises ResourceError.
    static std::shared_ptr<const PolicyModel> loadResource(std::string_view resourcePath);

    // Throws PolicyFileError naming `target` for a policy with non-finite numbers, so no
    // unreadable file is ever written.
    static nlohmann::ordered_json toJson(const PolicyModel& policy, std::string_view target = "(not saved)");
    // Written atomically: a crash leaves the old file or the new one.
    static void save(const PolicyModel& policy, const std::filesystem::path& file);
};

}  // namespace engine
