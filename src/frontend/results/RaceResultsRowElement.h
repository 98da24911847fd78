// One row of the results table: rank, name and a third column that shows either the points or
// the time of the row.
#pragma once

#include <string>

#include "core/ResultsTableView.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace engine {
class SceneObject;
}

class RaceResultsRowElement : public engine::Component {
public:
    static constexpr float kHeight = 56.0f;  // canvas units

    engine::ComponentRef<engine::Text> rankText, nameText, pointsAndTimesText;
    std::string pointsValue, timesValue;

    // A row object of `width` units under `parent`, in the shared style.
    static RaceResultsRowElement& Build(engine::SceneObject& parent, float width);

    void FillRowElement(const std::string& rank, const std::string& name, const std::string& points,
                        const std::string& time, RaceResultsThridColumnMode mode);
    void ShowTime();
    void ShowPoint();
};
