/*
 * Returns the version constant through an ordinary function call.
 */
#include "core/GameVersion.h"

namespace game {
const char* versionString() { return kGameVersion; }
}  // namespace game
