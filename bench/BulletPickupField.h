/*
 * Builds a Bullet world holding a road, a driven box and bobbing spheres, then advances it frame
 * by frame while counting the spheres the box runs into. The constructor adds the bodies and runs
 * the warm-up frames, so a new object is already in motion and its hit count has started. Frame
 * moves the clock on, calls FixedStep for the steps now due and then computes new poses; these
 * wait in poses_ until the next FixedStep hands them to Bullet.
 */
#pragma once
// The pickup field written straight on Bullet, without the engine: the floor the engine's frame
// is measured against. The same road boxes, player body and trigger spheres, moved the same way
// (bob and spin every frame, the player driven every fixed step), the same pair filter (a pair
// reports only where one side is the player's body) and the same hit counting (a trigger enter is
// a player/pickup pair with a penetrating contact point this step and not the last).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "HeapBytes.h"
#include "PickupFieldLayout.h"

namespace sb {

class BulletPickupField {
public:
    explicit BulletPickupField(int pickups) : pickups_(pickups) {
        namespace pf = pickup_field;
        // Read after the member initialisers have run, so the world's own construction is left out
        // and only what this body allocates counts.
        size_t heapBefore = HeapBytesInUse();
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        world_.setForceUpdateAllAabbs(false);
        world_.setGravity(btVector3(0, -60, 0));

        int segments = pf::Segments(pickups);
        roadShape_ = std::make_unique<btBoxShape>(btVector3(5.0f, 0.5f, 0.5f * pf::kSegmentLength));
        roadShape_->setMargin(0.04f);
        for (int i = 0; i < segments; ++i) {
            auto& o = road_.emplace_back(std::make_unique<btCollisionObject>());
            o->setCollisionShape(roadShape_.get());
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, pf::SegmentZ(i))));
            // With forced updates off, a step refreshes the bounds of active objects only, so
            // sleeping road boxes are passed over.
            o->forceActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(o.get());
        }

        playerShape_ = std::make_unique<btBoxShape>(btVector3(0.75f, 0.5f, 1.5f));
        playerShape_->setMargin(0.04f);
        btVector3 inertia;
        playerShape_->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, playerShape_.get(), inertia);
        player_ = std::make_unique<btRigidBody>(info);
        player_->setAngularFactor(0.0f);  // rotation frozen
        player_->forceActivationState(DISABLE_DEACTIVATION);
        player_->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                               btVector3(0.0f, pf::kPlayerY, pf::kPlayerStartZ)));
        world_.addRigidBody(player_.get());
        // While this is null the filter refuses every pair, so it has to be set before the first
        // step.
        filter_.player = player_.get();
        endZ_ = pf::PlayerEndZ(pickups);

        pickupShape_ = std::make_unique<btSphereShape>(pf::kPickupRadius);
        objects_.reserve(static_cast<size_t>(pickups));
        poses_.resize(static_cast<size_t>(pickups));
        for (int i = 0; i < pickups; ++i) {
            Pose& p = poses_[static_cast<size_t>(i)];
            p.x = pf::PickupX(i);
            p.y = pf::kPickupY;
            p.z = pf::PickupZ(i);
            p.phase = pf::PickupPhase(i);
            auto& o = objects_.emplace_back(std::make_unique<btCollisionObject>());
            o->setCollisionShape(pickupShape_.get());
            // Without contact response the player passes through, and FixedStep tells pickups from
            // road by the same flag.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setUserIndex(i);
            o->setWorldTransform(PoseOf(p));
            o->forceActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(o.get());
        }
        for (int i = 0; i < pf::kWarmUpFrames; ++i)
            Frame();
        // Taken after the warm-up, so memory Bullet grew while stepping is included; road and
        // player are shared out over the pickups too.
        bytesPerPickup_ = pickups > 0 ? static_cast<double>(HeapBytesInUse() - heapBefore) /
                                            static_cast<double>(pickups)
                                      : 0.0;
    }
    // The world holds bare pointers to these objects, and being declared after it they are
    // destroyed before it. They are taken out here because the world's own destructor goes through
    // whatever is still in it.
    ~BulletPickupField() {
        for (auto& o : objects_)
            world_.removeCollisionObject(o.get());
        world_.removeRigidBody(player_.get());
        for (auto& o : road_)
            world_.removeCollisionObject(o.get());
    }
    BulletPickupField(const BulletPickupField&) = delete;
    BulletPickupField& operator=(const BulletPickupField&) = delete;

    // One frame of 1/60 s: the fixed steps due (drive, pickups' poses to Bullet, step, pairs),
    // then every pickup's bob and spin.
    void Frame() {
        namespace pf = pickup_field;
        time_ += pf::kFrame;
        // Steps of 0.02 s fall due in five frames of six: none in frame 1 (0.0167 s), the first in
        // frame 2 (0.0333 s). The tolerance keeps rounding from delaying a step that ends together
        // with a frame, as at 0.1 s.
        while (fixedTime_ + pf::kFixedStep <= time_ + 1e-7) {
            fixedTime_ += pf::kFixedStep;
            FixedStep();
        }
        const auto t = static_cast<float>(time_);
        // 180 degrees/s over 1/60 s is 3 degrees, about 0.0524 radians a frame.
        const float spin = pf::kSpin * static_cast<float>(pf::kFrame) * 0.017453292f;
        for (Pose& p : poses_) {
            p.y = pf::kPickupY + pf::kBob * std::sin(pf::kBobRate * t + p.phase);
            p.yaw += spin;
        }
        moved_ = true;
    }

    int pickups() const { return pickups_; }
    int hits() const { return hits_; }
    int objectCount() const { return world_.getNumCollisionObjects(); }
    double bytesPerPickup() const { return bytesPerPickup_; }

private:
    struct Pose {
        float x = 0, y = 0, z = 0, yaw = 0, phase = 0;
    };
    struct Filter : btOverlapFilterCallback {
        const btCollisionObject* player = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            return a->m_clientObject == player || b->m_clientObject == player;
        }
    };

    static btTransform PoseOf(const Pose& p) {
        return btTransform(btQuaternion(btVector3(0, 1, 0), p.yaw), btVector3(p.x, p.y, p.z));
    }

    void FixedStep() {
        namespace pf = pickup_field;
        btVector3 v = player_->getLinearVelocity();
        // The vertical speed is kept so that gravity and the road still settle the height;
        // sideways drift is cleared.
        player_->setLinearVelocity(btVector3(0.0f, v.y(), pf::kPlayerSpeed));
        btTransform pose = player_->getWorldTransform();
        if (pose.getOrigin().z() > endZ_) {
            pose.getOrigin().setZ(pf::kPlayerStartZ);
            player_->setWorldTransform(pose);
            player_->setInterpolationWorldTransform(pose);
        }
        if (moved_) {
            for (size_t i = 0; i < objects_.size(); ++i) {
                objects_[i]->setWorldTransform(PoseOf(poses_[i]));
                // The step skips the bounds of sleeping objects, so without this call the
                // broadphase would go on using the pickup's old place.
                world_.updateSingleAabb(objects_[i].get());
            }
            moved_ = false;
        }
        // With zero substeps Bullet advances once by exactly the time given; Frame already does
        // the accumulating.
        world_.stepSimulation(pf::kFixedStep, 0, pf::kFixedStep);
        touching_.clear();
        int manifolds = dispatcher_.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            const btCollisionObject* other =
                m->getBody0() == player_.get() ? m->getBody1() : m->getBody0();
            if (other->hasContactResponse()) continue;  // the road: a solid pair
            for (int j = 0; j < m->getNumContacts(); ++j) {
                // A manifold can exist with no points or with points still apart; a negative
                // distance means overlap. One such point is enough, so the index is added once per
                // manifold.
                if (m->getContactPoint(j).getDistance() < 0) {
                    touching_.push_back(other->getUserIndex());
                    break;
                }
            }
        }
        // Sorted now because this list is the one searched in the next step. With {2} before and
        // {2, 7} now, only 7 adds a hit; a pickup left behind counts again on the next lap.
        std::sort(touching_.begin(), touching_.end());
        for (int i : touching_) {
            if (!std::binary_search(touchedBefore_.begin(), touchedBefore_.end(), i)) ++hits_;
        }
        touchedBefore_.swap(touching_);
    }

    int pickups_;
    // The world is built from pointers to this and the next three members, so they are declared
    // before it and outlive it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    Filter filter_;
    std::unique_ptr<btBoxShape> roadShape_, playerShape_;
    std::unique_ptr<btSphereShape> pickupShape_;
    std::vector<std::unique_ptr<btCollisionObject>> road_;
    std::unique_ptr<btRigidBody> player_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Pose> poses_;
    std::vector<int> touching_, touchedBefore_;
    double time_ = 0, fixedTime_ = 0;
    float endZ_ = 0;
    bool moved_ = true;
    int hits_ = 0;
    double bytesPerPickup_ = 0;
};

}  // namespace sb
