/*
 * Appends a one-hot block; a range of zero or less appends nothing.
 */
#include "engine/ml/VectorSensor.h"

namespace engine {

void VectorSensor::addOneHotObservation(int index, int range) {
    for (int i = 0; i < range; ++i) values_.push_back(i == index ? 1.0f : 0.0f);
}

}  // namespace engine
