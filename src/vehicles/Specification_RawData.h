// The driving tuning asset of a car model or difficulty folder ("Vehicles/Models/<folder>/Specification").
#pragma once

#include <string>

#include "vehicles/Specification.h"

// Holds what Specification holds except the price, in its own field order. Vehicle loads one of
// these by folder name and unpacks it straight away, so the driving code works on the unpacked
// copies.
struct Specification_RawData {
    std::string purpose;
    float maxSpeedForward = 0.0f;
    float maxSpeedBackward = 0.0f;
    float maxAccelerationForceForward = 0.0f;
    float maxAccelerationForceBackward = 0.0f;
    float maxBrakingForce = 0.0f;
    // The three steering factors default to 1, as they do in Specification, while the other
    // numbers start at 0.
    float steeringInputInitialResponsiveness = 1.0f;
    float steeringStrengthGeneral = 1.0f;
    float steeringStrengthHighSpeed = 1.0f;
    // Reaches the rigid body through Unpack and Vehicle::SetupBasics, so a tuning that leaves it
    // out hands the body a mass of 0.
    float mass = 0.0f;
    float maxSteeringAngle_DEG = 0.0f;
    float maxDriftAngle_DEG = 0.0f;
    float flippingTorqueFactor = 0.0f;
    bool levitating = false;
    float cameraOffsetVertical = 0.0f;
    float cameraOffsetHorizontal = 0.0f;
    float visualLeanAngle_Side_Max = 0.0f;
    float visualLeanAngle_Side_Activeness = 0.0f;
    float visualLeanAngle_Side_Inertia = 0.0f;
    float visualLeanAngle_Forward_Max = 0.0f;
    float visualLeanAngle_Forward_Activeness = 0.0f;
    float visualLeanAngle_Forward_Inertia = 0.0f;

    // Copies every field by name (the two types order some fields differently); the price is always 0.
    Specification Unpack() const;

    // Passes each field to the visitor by name and by reference, so a visitor can fill the struct
    // as well as read it. The visitor must accept std::string, float and bool. A new member needs
    // a line here too, or visitors never see it.
    template <class V>
    void visitFields(V& v) {
        v("purpose", purpose);
        v("maxSpeedForward", maxSpeedForward);
        v("maxSpeedBackward", maxSpeedBackward);
        v("maxAccelerationForceForward", maxAccelerationForceForward);
        v("maxAccelerationForceBackward", maxAccelerationForceBackward);
        v("maxBrakingForce", maxBrakingForce);
        v("steeringInputInitialResponsiveness", steeringInputInitialResponsiveness);
        v("steeringStrengthGeneral", steeringStrengthGeneral);
        v("steeringStrengthHighSpeed", steeringStrengthHighSpeed);
        v("mass", mass);
        v("maxSteeringAngle_DEG", maxSteeringAngle_DEG);
        v("maxDriftAngle_DEG", maxDriftAngle_DEG);
        v("flippingTorqueFactor", flippingTorqueFactor);
        // The one bool in the list; a visitor that takes just float& and std::string& would not
        // compile here.
        v("levitating", levitating);
        v("cameraOffsetVertical", cameraOffsetVertical);
        v("cameraOffsetHorizontal", cameraOffsetHorizontal);
        v("visualLeanAngle_Side_Max", visualLeanAngle_Side_Max);
        v("visualLeanAngle_Side_Activeness", visualLeanAngle_Side_Activeness);
        v("visualLeanAngle_Side_Inertia", visualLeanAngle_Side_Inertia);
        v("visualLeanAngle_Forward_Max", visualLeanAngle_Forward_Max);
        v("visualLeanAngle_Forward_Activeness", visualLeanAngle_Forward_Activeness);
        v("visualLeanAngle_Forward_Inertia", visualLeanAngle_Forward_Inertia);
    }
};
