// The geometry assets of a car model folder: collider shapes, probe points, wheel placement and
// the values the menu shows. All lengths in metres, in the car body's frame.
#pragma once

#include <string>

// Collider shapes of the car body: one capsule and one box. The capsule carries no Y centre here,
// while the box has a full centre and size. A field that is never filled stays 0.
struct ParamsCollider {
    float capsuleRadius = 0.0f;
    float capsuleLength = 0.0f;
    float capsuleCenterX = 0.0f;
    float capsuleCenterZ = 0.0f;
    float boxCenterX = 0.0f;
    float boxCenterY = 0.0f;
    float boxCenterZ = 0.0f;
    float boxSizeX = 0.0f;
    float boxSizeY = 0.0f;
    float boxSizeZ = 0.0f;

    // Hands the visitor each field's name with a reference to the field, so one list can serve
    // reading and writing. A new field must be added here too, or visitors will not see it.
    template <class V>
    void visitFields(V& v) {
        v("capsuleRadius", capsuleRadius);
        v("capsuleLength", capsuleLength);
        v("capsuleCenterX", capsuleCenterX);
        v("capsuleCenterZ", capsuleCenterZ);
        v("boxCenterX", boxCenterX);
        v("boxCenterY", boxCenterY);
        v("boxCenterZ", boxCenterZ);
        v("boxSizeX", boxSizeX);
        v("boxSizeY", boxSizeY);
        v("boxSizeZ", boxSizeZ);
    }
};

// Probe placement for the ground checks. Front and rear share one width and one height but have
// their own z position and length; the roof has a length only.
struct ParamsGroundCheck {
    float width = 0.0f;
    float zPosGroundCheckFront = 0.0f;
    float zPosGroundCheckRear = 0.0f;
    float yPosGroundCheck = 0.0f;
    float lengthGroundCheckFront = 0.0f;
    float lengthGroundCheckRear = 0.0f;
    float lengthGroundCheckRoof = 0.0f;

    template <class V>
    void visitFields(V& v) {
        v("width", width);
        v("zPosGroundCheckFront", zPosGroundCheckFront);
        v("zPosGroundCheckRear", zPosGroundCheckRear);
        v("yPosGroundCheck", yPosGroundCheck);
        v("lengthGroundCheckFront", lengthGroundCheckFront);
        v("lengthGroundCheckRear", lengthGroundCheckRear);
        v("lengthGroundCheckRoof", lengthGroundCheckRoof);
    }
};

// Wheel radius and placement per axle, not per wheel: left and right share the same radius, z and
// x values.
struct ParamsWheelPositions {
    float wheelRadiusFront = 0.0f;
    float wheelRadiusRear = 0.0f;
    float zFront = 0.0f;
    float zRear = 0.0f;
    float xFront = 0.0f;
    float xRear = 0.0f;

    template <class V>
    void visitFields(V& v) {
        v("wheelRadiusFront", wheelRadiusFront);
        v("wheelRadiusRear", wheelRadiusRear);
        v("zFront", zFront);
        v("zRear", zRear);
        v("xFront", xFront);
        v("xRear", xRear);
    }
};

struct ShowroomSpecs {
    float maxVelocity = 0.0f;
    float accelleration = 0.0f;
    float handling = 0.0f;
    float drift = 0.0f;
    float mass = 0.0f;
    std::string description;
    float price = 0.0f;  // coins

    // Unlike the other structs, this one holds a std::string, so a visitor must accept that type
    // as well as float. The name strings are spelled exactly as the members are, "accelleration"
    // included.
    template <class V>
    void visitFields(V& v) {
        v("maxVelocity", maxVelocity);
        v("accelleration", accelleration);
        v("handling", handling);
        v("drift", drift);
        v("mass", mass);
        v("description", description);
        v("price", price);
    }
};
