// The description board beside the menu list: a header, a description and a price line.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Text;
}

class VehicleDescriptionBoard : public engine::Component {
public:
    engine::ComponentRef<engine::Text> header, descriptionText, priceText;

    void Fill(const std::string& vehicleName, const std::string& description, const std::string& price);
    void Show();
    void Hide();
};
