// The two views of the tutorial's intro: the name page (no name stored yet) and the welcome.
#pragma once

#include <cstdint>

enum class IntroState : int32_t { NAME = 0, TUTORIAL = 1 };
