#include "frontend/MenuPiplineUtils.h"

std::vector<int> MenuPiplineUtils::GenerateRandomVersusStartPositions(int n) {
    std::vector<int> positions;
    for (int i = 0; i < n; ++i) positions.push_back(i);
    Shuffle(positions);
    return positions;
}
