// Every message record, for code that handles them all (the key table, tests, benchmarks).
#pragma once

#include "multiplayer/Basic.h"
#include "multiplayer/Countdown.h"
#include "multiplayer/DrivingInfo01.h"
#include "multiplayer/DrivingInfo02.h"
#include "multiplayer/EmptyMessage.h"
#include "multiplayer/FinishedRace.h"
#include "multiplayer/Int.h"
#include "multiplayer/MenuSettingsTransfer.h"
#include "multiplayer/Participant.h"
#include "multiplayer/RaceResult.h"
#include "multiplayer/Rocket_Following_Data.h"
#include "multiplayer/Rocket_Following_Explosion.h"
#include "multiplayer/Rocket_Following_Generation.h"
#include "multiplayer/SettingSelectedVehicle.h"
#include "multiplayer/TestMessage.h"
#include "multiplayer/Time.h"
