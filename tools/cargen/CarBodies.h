// The body recipes of the car models, one file each under models/.
#pragma once

#include "cargen/CarDesign.h"

namespace cargen::bodies {

void kiCar(BodyParts& parts, Detail detail);
void compactRallyCar(BodyParts& parts, Detail detail);
void luxuryLimousine(BodyParts& parts, Detail detail);
void smallBus(BodyParts& parts, Detail detail);
void airplane(BodyParts& parts, Detail detail);
void desertBuggy(BodyParts& parts, Detail detail);
void steampunkCar(BodyParts& parts, Detail detail);
void forklift(BodyParts& parts, Detail detail);
void levitatingCar(BodyParts& parts, Detail detail);

}  // namespace cargen::bodies
