// The track's Specification data asset, "Maps/<scene name>/Specification.json".
#pragma once

#include <string>

#include "core/AiEnemyPowerOverride.h"

namespace Map {

// MapDatabase::GetSpecification fills this from the asset's JSON.
class Specification {
public:
    std::string displayName;
    std::string sceneName;
    AiEnemyPowerOverride aiEnemyPowerOverride;

    const std::string& Identifier() const { return sceneName; }

    // The quoted names are the keys in the asset, so changing one here means changing the existing
    // assets too.
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("displayName", displayName);
        v("sceneName", sceneName);
        v("aiEnemyPowerOverride", aiEnemyPowerOverride);
    }
};

}  // namespace Map
