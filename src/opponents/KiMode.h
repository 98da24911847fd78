// Whether an agent learns (episodes, rewards, random starts) or only drives with its model.
#pragma once

enum class KiMode { TRAINING = 0, INFERENCE = 1 };
