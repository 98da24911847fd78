/*
 * Writes three strings into the board's texts, skipping unset ones, and switches the whole object
 * on or off; filling leaves the visibility as it is.
 */
#include "frontend/menu/VehicleDescriptionBoard.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

void VehicleDescriptionBoard::Fill(const std::string& vehicleName, const std::string& description,
                                   const std::string& price) {
    if (header) header->setText(vehicleName);
    if (descriptionText) descriptionText->setText(description);
    if (priceText) priceText->setText(price);
}

void VehicleDescriptionBoard::Show() { object().setActive(true); }

void VehicleDescriptionBoard::Hide() { object().setActive(false); }
