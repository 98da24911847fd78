/*
 * Hands a car's name to its text and its four values to the bars, skipping unset references; a bar
 * takes up its new fill in its own next onFrame.
 */
#include "frontend/menu/SpecsBoard.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "frontend/menu/SpecsBar.h"

void SpecsBoard::FillSpecsBoxValues(const std::string& nameOfCar, float maxSpeed, float acceleration, float handling,
                                    float drift) {
    if (nameOfCarText) nameOfCarText->setText(nameOfCar);
    if (specsBarMaxSpeed) specsBarMaxSpeed->fill = maxSpeed;
    if (specsBarAcceleration) specsBarAcceleration->fill = acceleration;
    if (specsBarHandling) specsBarHandling->fill = handling;
    if (specsBarDrift) specsBarDrift->fill = drift;
}
