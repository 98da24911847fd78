// The game window's icon: the rally car on a tilted road, drawn pixel by pixel, 64x64.
#pragma once

#include <string>

namespace cargen {

inline constexpr const char* kWindowIconPath = "Icons/Window.png";

// PNG bytes; the same every time.
std::string windowIconPng();

}  // namespace cargen
