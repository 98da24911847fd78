// Internal to engine/physics: what the world keeps per body and per collider, and the Bullet
// objects behind them. Never include it from outside engine/physics (it pulls in Bullet).
//
// A body is one btRigidBody whose frame sits at the centre of mass, turned onto the principal
// axes of inertia; `frame` is that frame in the pivot's frame. Its solid convex colliders are the
// children of one compound shape. Every other collider (static ones, triggers, meshes) is a
// collision object of its own; one attached to a body is carried along with the body.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/detail/BulletMath.h"

struct btTriangleInfoMap;

namespace engine {
class SceneObject;
class Collider;
class RigidBody;
class PhysicsWorld;
}  // namespace engine

namespace engine::physics_detail {

struct BodyRecord;
struct ColliderRecord;

// The user pointer of every collision object.
struct ObjectInfo {
    BodyRecord* body = nullptr;          // the body of a compound, or the body an own object rides on
    ColliderRecord* collider = nullptr;  // set for an own object
    uint32_t layerBits = 0;              // layers of the colliders in the object
    uint32_t collidesWith = 0;           // layers any of them collide with
    bool trigger = false;
    bool dynamic = false;                // a non-kinematic body's compound
    bool isCompound() const { return collider == nullptr; }
};

struct MeshData {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btTriangleInfoMap> edges;
    ~MeshData();
};

struct ColliderRecord {
    Collider* collider = nullptr;
    uint64_t order = 0;
    BodyRecord* body = nullptr;  // attached body, if any
    bool member = false;         // a child of the body's compound
    bool ignored = false;        // cannot take part (a mesh on a dynamic body), logged once
    bool dirty = true;           // shape or kind changed since it was built
    Pose relative;               // pose of the shape in the body's pivot frame (attached colliders)
    glm::vec3 scale{1.0f};       // lossy scale the shape was built with

    // Own collision object (not a compound member).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshData> mesh;
    ObjectInfo info;
    Pose pose;  // world pose of the own object (shape centre included)
    bool inBullet = false;

    // The collider's object and every object above it, as they stood when `body` was last looked
    // up and the pose last worked out (ColliderSync.cpp). While the chain, its local transforms
    // and the engine's components stay the same, both answers stay the same and are not redone.
    struct Link {
        const SceneObject* object;
        glm::vec3 position, scale;
        glm::quat rotation;
    };
    std::vector<Link> ancestry;
    uint64_t ancestryComponents = 0;  // the engine's version of its body components then; 0: never looked up
    uint64_t ancestryBodies = 0;      // WorldState::bodiesRevision then
    BodyRecord* foundBody = nullptr;  // the body found for that chain
    bool poseCurrent = false;         // `relative` / `pose` and `scale` were worked out from that chain

    ~ColliderRecord();
};

struct BodyRecord {
    RigidBody* body = nullptr;
    uint64_t order = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<ColliderRecord*> children;  // compound child index -> collider (null once it left)
    std::vector<ColliderRecord*> members;   // solid colliders attached, in joining order
    ObjectInfo info;
    Pose frame;       // Bullet frame in the pivot frame
    Pose readBack;    // the transform's world pose right after the body last wrote it
    bool hasReadBack = false;
    bool shapeDirty = true;
    bool massDirty = true;
    bool modeDirty = true;
    bool inBullet = false;
    bool kinematicInBullet = false;
    bool hasMoveTarget = false;
    Pose moveTarget;
    glm::vec3 velocityBeforeSolve{0.0f};  // this step's velocity before contacts acted (m/s)
    // This step's steady pushes, spread evenly over its substeps; gravity is added apart.
    glm::vec3 stepAcceleration{0.0f};         // m/s^2
    glm::vec3 stepTorque{0.0f};               // N m
    glm::vec3 stepAngularAcceleration{0.0f};  // rad/s^2
    bool stepDriven = false;                  // awake and integrated this step
    btTransform moveStart;                    // a kinematic swept move starts here (Bullet frame)

    Pose pivot() const;
    static BodyRecord* of(const RigidBody& body);

    // The last pivot worked out and what it was worked out from (the Bullet pose's basis and
    // origin, then `frame`), bit for bit: a body's position and rotation are asked many times a
    // step between two moves.
    struct PivotKey {
        float values[19];
        bool operator==(const PivotKey& other) const;
    };
    mutable PivotKey pivotKey{};
    mutable Pose pivotKept;
    mutable bool pivotKeptValid = false;
    ~BodyRecord();
};

struct PairState {
    Collider* a = nullptr;  // the one with the lower serial
    Collider* b = nullptr;
    bool trigger = false;
};

struct PairFilter;

struct WorldState {
    explicit WorldState(PhysicsWorld& world);
    ~WorldState();

    PhysicsWorld& world;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    // Box and capsule against a mesh triangle: the plane test before the contact query.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxTriangleFilter, capsuleTriangleFilter;
    // Capsule and box with a trigger among them: a closed-form overlap (CapsuleBoxTrigger.h).
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBoxTrigger;
    // Capsule against a triangle mesh: triangles measured directly (CapsuleMeshContact.h).
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleMesh;
    // A body's compound against a triangle mesh, either way round (CompoundMeshContact.h).
    std::unique_ptr<btCollisionAlgorithmCreateFunc> compoundMesh, meshCompound;
    std::unique_ptr<btCollisionDispatcher> dispatcher;  // filters by layer (PhysicsWorld.cpp)
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<PairFilter> filter;

    std::vector<std::unique_ptr<BodyRecord>> bodies;       // joining order
    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // joining order
    uint64_t nextOrder = 1;
    bool structureDirty = true;
    bool dispatching = false;
    // Bumped by every sync that finds the structure changed (a body or collider joined or left):
    // then every collider looks for its body afresh.
    uint64_t bodiesRevision = 1;

    // Bumped whenever a collision object joins or leaves Bullet or the layers are read afresh.
    uint64_t objectsRevision = 0;
    // The collision objects a ray cast's layer mask can hit, when they are few (Raycast.cpp):
    // those are tested one by one instead of walking the broadphase tree, which holds every
    // trigger and item of the track. Valid while `revision` equals objectsRevision.
    struct RayCandidates {
        uint32_t mask = 0;
        bool few = false;
        std::vector<btCollisionObject*> objects;  // in Bullet's order of the objects
        size_t lastHit = 0;                       // the object that answered the last any-hit query
    };
    std::vector<RayCandidates> rayCandidates;
    uint64_t rayCandidatesRevision = ~uint64_t{0};

    using PairKey = std::pair<uint64_t, uint64_t>;  // collider serials, lower first
    std::map<PairKey, PairState> touching;
    // On the pair's first collider, this step's earlier substeps; a few pairs, in the order first met.
    std::vector<std::pair<PairKey, btVector3>> earlierImpulses;
    btVector3* earlierImpulseOf(const PairKey& key);

    BodyRecord* find(const RigidBody& body) const;
    ColliderRecord* find(const Collider& collider) const;

    // WorldSync.cpp
    void sync(bool readTransforms);
    void syncCollider(ColliderRecord& record, bool readTransforms);
    void rebuildBody(BodyRecord& body);
    void addBodyToBullet(BodyRecord& body);
    void removeBodyFromBullet(BodyRecord& body);
    void buildOwnObject(ColliderRecord& record);
    void destroyOwnObject(ColliderRecord& record);
    void placeOwnObject(ColliderRecord& record, bool force);
    void detachFromBody(ColliderRecord& record);
    void refreshFilterInfo();
    void readBodyTransform(BodyRecord& body);
    // One substep of `substeps` in a step of dt seconds: the first takes the pending forces.
    void integrate(float dt, int substep, int substeps);
    void placeKinematicTargets(int substep, int substeps);
    void writeBack();

    // ContactEvents.cpp
    void accumulateImpulses();  // after every substep but the last
    void collectAndDispatchEvents();
    void endPairsOf(Collider& collider);
    Collider* colliderAt(const btCollisionObject* object, int childIndex) const;
};

// Bullet's view of collision filtering: layers, triggers and who may touch whom.
bool pairAllowed(const ObjectInfo& a, const ObjectInfo& b);

}  // namespace engine::physics_detail
