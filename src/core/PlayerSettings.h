// A participant of the test scenes' debug data, single-player and Bluetooth flavours.
#pragma once

#include <cstdint>

#include "core/ParticipantType.h"
#include "vehicles/AvailabeMaterials.h"
#include "vehicles/AvailableVehicles.h"

// Holds only the ID. There are no virtual members, so a reference to this base gives nothing about
// the vehicle.
class PlayerSettings {
public:
    int32_t Id() const { return _id; }

    int32_t _id = 0;
};

// Adds the vehicle and its material; without changes this is a red CompactRallyCar with ID 0.
class PlayerSettingsSingle : public PlayerSettings {
public:
    AvailableVehicles SelectedVehicle() const { return _selectedVehicle; }
    AvailabeMaterials SelectedVehicleMaterial() const { return _selectedVehicleMaterial; }

    AvailableVehicles _selectedVehicle = AvailableVehicles::CompactRallyCar;
    AvailabeMaterials _selectedVehicleMaterial = AvailabeMaterials::RED;
};

// Repeats the vehicle fields of the single-player flavour instead of sharing them, so a change to
// one class does not reach the other. The enum is written ::ParticipantType because the method of
// the same name hides it inside the class.
class PlayerSettingsMulti : public PlayerSettings {
public:
    PlayerSettingsMulti() = default;
    PlayerSettingsMulti(int32_t Id, ::ParticipantType participantType, AvailableVehicles selectedVehicle,
                        AvailabeMaterials selectedVehicleMaterial)
        : participantType(participantType),
          _selectedVehicle(selectedVehicle),
          _selectedVehicleMaterial(selectedVehicleMaterial) {
        // _id belongs to the base class, so it cannot stand in the initialiser list above.
        _id = Id;
    }

    ::ParticipantType ParticipantType() const { return participantType; }
    AvailableVehicles SelectedVehicle() const { return _selectedVehicle; }
    AvailabeMaterials SelectedVehicleMaterial() const { return _selectedVehicleMaterial; }

    ::ParticipantType participantType = ::ParticipantType::NotSelected;
    AvailableVehicles _selectedVehicle = AvailableVehicles::CompactRallyCar;
    AvailabeMaterials _selectedVehicleMaterial = AvailabeMaterials::RED;
};
