// The role of a participant in the test scenes' Bluetooth debug data.
#pragma once

#include <cstdint>

enum class ParticipantType : int32_t { NotSelected = 0, Server = 1, Client = 2, Ki = 3 };
