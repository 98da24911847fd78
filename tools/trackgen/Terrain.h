// The ground around the track: a height grid of rolling hills that eases down to sit just below
// the road and its shoulders, with bowls for the ponds.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "trackgen/MeshBuilder.h"
#include "trackgen/RoadModel.h"

namespace trackgen {

class Terrain {
public:
    explicit Terrain(const RoadModel& road);

    // Height of the terrain mesh (as triangulated) at a point inside the grid.
    float heightAt(glm::vec2 xz) const;
    MeshBuilder mesh() const;
    glm::vec2 minCorner() const { return origin_; }
    glm::vec2 maxCorner() const { return origin_ + glm::vec2(cellsX_, cellsZ_) * cell_; }

    // Throws DesignError where the terrain would come up through the road or a pond would flood it.
    void checkBelowRoad() const;

private:
    float designHeight(glm::vec2 xz) const;
    float vertex(int i, int j) const { return heights_[static_cast<size_t>(j) * (cellsX_ + 1) + i]; }

    const RoadModel& road_;
    glm::vec2 origin_{0.0f};
    float cell_ = 16.0f;
    int cellsX_ = 0;
    int cellsZ_ = 0;
    std::vector<float> heights_;
    float phases_[4] = {0, 0, 0, 0};
};

}  // namespace trackgen
