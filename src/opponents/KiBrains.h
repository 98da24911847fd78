// The table of the opponents' driving policies ("ML-KI/Brains/KiBrains"): one policy resource
// path per track model and direction, and the recovery agent's.
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
class PolicyModel;
}

class KiBrainError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KiBrains {
public:
    static constexpr const char* kResourcePath = "ML-KI/Brains/KiBrains";
    static constexpr std::array<std::string_view, 7> kSlots = {
        "MainKiMap005Dir0", "MainKiMap005Dir1", "MainKiMap006Dir0", "MainKiMap006Dir1",
        "MainKiMap007Dir0", "MainKiMap007Dir1", "lostKIBrain"};

    std::array<std::string, 7> paths;  // in slot order; empty: no policy yet

    // Throws KiBrainError for an asset that is not an object of the seven slots holding texts.
    static KiBrains Load(const std::string& resourcePath = kResourcePath);
    const std::string& PathOf(std::string_view slot) const;

    // The policy of a slot, checked in full. Throws KiBrainError naming the slot and the file when
    // the slot is empty, the file is missing or refused, or the policy does not fit the slot's agent
    // (race opponents: 8 observations, branches 3, 3, 2; lostKIBrain: 6 observations, branches 3, 3).
    static std::shared_ptr<const engine::PolicyModel> LoadPolicy(std::string_view slot, const std::string& path);
};
