#include <cstdio>
#include "core/GameVersion.h"
int main() { std::printf("%s %s\n", game::kGameName, game::versionString()); return 0; }
