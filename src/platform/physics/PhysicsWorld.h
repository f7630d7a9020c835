#pragma once
// The engine's physics world over Bullet. The frame loop calls Step once per fixed step and then
// DeliverContacts.
//
// Step: re-syncs the colliders and bodies whose transforms changed since the last step (a body
// takes its transform's world pose, so code moves act as teleports), steps Bullet once with the
// fixed step, writes the dynamic bodies' poses back to their transforms, then collects the
// overlapping pairs (Bullet's pair cache, plus a swept test of fast-moving bodies' colliders
// against triggers) and buffers enter / stay / exit events.
//
// Pairs that report: trigger pairs (either collider a trigger) where at least one side has a
// body, and solid pairs where at least one side is a dynamic body. Two colliders without bodies
// never report. The layer matrix of the content settings filters every pair.
//
// Delivery order of one step: trigger enters, stays, exits; then collision enters, stays, exits;
// each list in registration order of the pair's colliders. A collider that is disabled or removed
// while it overlaps others raises the exits at once (during its disable), while both sides are
// still alive; the removed object itself hears nothing of them. Inactive objects receive nothing.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactPoint.h"
#include "platform/physics/RaycastHit.h"

class btDbvtBroadphase;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace sb {

class Engine;
class Rigidbody;

class PhysicsWorld {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of `dt` seconds.
    void Step(float dt);
    // Delivers the contact messages buffered by the last step.
    void DeliverContacts();

    // Units/s²; the default comes from the content settings.
    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& g);

    // Whether colliders on layers a and b meet (content settings' collision matrix).
    bool LayersCollide(int a, int b) const;

    // Casts a ray against every collider in the world (triggers included) whose object's layer
    // is in `layerMask`; the nearest hit within maxDistance. `direction` need not be unit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit& hit, uint32_t layerMask = kAllLayers) const;
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                 uint32_t layerMask = kAllLayers) const;
    // Every hit along the ray, nearest first (one per collider).
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kInfinity,
                                       uint32_t layerMask = kAllLayers) const;
    // Colliders (triggers included) that overlap the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                         uint32_t layerMask = kAllLayers) const;

    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    // Pairs of colliders that touched or overlapped in the last step and still do (trigger and
    // solid pairs that report, as buffered for the contact messages).
    size_t contactPairCount() const { return previous_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Pair {
        uint64_t idA, idB;  // idA < idB
        Collider* a;
        Collider* b;
        bool trigger;
        int32_t contact;  // into contacts_, -1 for none
        bool operator<(const Pair& o) const {
            if (trigger != o.trigger) return trigger;
            return idA != o.idA ? idA < o.idA : idB < o.idB;
        }
        bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };
    struct Event {
        int kind;  // Contact
        bool trigger;
        uint64_t idA, idB;
        Handle<Collider> a, b;
        size_t contactsBegin = 0, contactsEnd = 0;  // into eventContacts_ (collisions only)
        Vector3 relativeVelocity;                   // b's velocity minus a's, before the step
    };
    struct RawContact {
        Vector3 point, normal;  // normal points from b toward a
        float separation;
    };

    // --- called by the components ---
    void AddCollider(Collider& c);
    // `notify`: deliver exits of the pairs it was in (false during teardown: nothing is touched
    // but the collider's own state).
    void RemoveCollider(Collider& c, bool notify);
    void RebuildCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b, bool notify);
    void RebuildBody(Rigidbody& b);

    // --- internals ---
    void AttachToBullet(Collider& c, Rigidbody* owner);
    void DetachFromBullet(Collider& c);
    void CreateBulletBody(Rigidbody& b);
    void DestroyBulletBody(Rigidbody& b);
    void PlaceBodyInBullet(Rigidbody& b);
    void RefreshBodyShape(Rigidbody& b);
    void SyncColliderObject(Collider& c, bool force);
    // The collider's own object moved: its broadphase box follows (see kTriggerBroadphaseMargin).
    void UpdateBroadphaseBox(Collider& c);
    bool SyncChildPose(Collider& c, Rigidbody& b);
    void SyncBodyFromTransform(Rigidbody& b, float dt);
    void WriteBodyToTransform(Rigidbody& b);
    void CollectPairs();
    void SweepBody(Rigidbody& b);
    void AddPair(Collider* x, Collider* y, const RawContact* contact);
    void BuildEvents();
    void ExitPairsOf(Collider& c, bool notify);
    void Deliver(const Event& e, bool removal);
    static Rigidbody* FindOwner(const Collider& c);

    Engine& engine_;
    std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the broadphase that calls it
    Vector3 gravity_;
    std::array<uint32_t, 32> collisionMask_{};
    float fixedDt_ = 0.02f;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    size_t treeInserts_ = 0;  // own objects filed anew into the broadphase since its last rebuild
    int rebuildWait_ = -1;    // steps left before the rebuild, -1 for none due
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    uint64_t nextId_ = 1;

    // Per-step buffers (cleared, never shrunk).
    std::vector<Pair> current_, previous_, next_;  // previous_: unique, sorted
    std::vector<RawContact> contacts_;
    std::vector<Event> events_;
    std::vector<ContactPoint> eventContacts_;
    std::vector<Collider*> sweepHits_;
    bool silent_ = false;  // tearing down: touch nothing but Bullet and the removed parts
};

}  // namespace sb
