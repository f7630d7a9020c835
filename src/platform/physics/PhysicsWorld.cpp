#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace sb {

namespace {

// User index of the Bullet objects: what their user pointer is.
constexpr int kColliderObject = 1;  // a Collider (static or trigger collider)
constexpr int kBodyObject = 2;      // a Rigidbody (its compound holds the solid colliders)

// Solid pairs count as touching up to this gap (units): resting contacts hover around zero.
constexpr float kTouchSlop = 0.01f;
// A move longer than this in one step is a teleport (a respawn), not swept.
constexpr float kMaxSweep = 25.0f;
// Rays longer than this are cut (units).
constexpr float kMaxRay = 1.0e6f;
// A trigger without a body that code moves (a bobbing, spinning pickup) gets a broadphase box: a
// cube about its centre that holds its shape at any rotation, this much larger on every side
// (units), kept while the shape stays inside: a bob or a spin then leaves Bullet's broadphase
// alone. Moving out of a tight box every
// few steps re-inserted the trigger into the tree and searched its pairs again, which was most of
// the cost of a road of moving pickups. Pairs are still judged on the shapes, so only more near
// pairs are looked at; the contacts stay the same.
constexpr float kTriggerBroadphaseMargin = 0.5f;
// The broadphase's trees are rebuilt once at least this many objects, and a quarter of all, were
// filed anew since the last rebuild, a few steps later (kRebuildDelaySteps: Bullet moves an object
// into its tree of resting objects two steps after it stops changing). It files them one at a
// time, and a road's worth of pickups filed in order makes a deep tree that every sweep and every
// moving body's pair search then walks.
constexpr size_t kRebuildAfterInserts = 64;
constexpr int kRebuildDelaySteps = 3;

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Sb(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion Sb(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Changes whenever the world pose of `t` may have changed: any transform on the chain to the
// root changed its local pose or parent.
uint64_t ChainVersion(const Transform& t) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        h = (h ^ p->localVersion()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    // A scale gone to infinity (or a non-number) would make the centre a non-number; the shape
    // is bounded then anyway, so it sits at the object's position.
    Vector3 centre = t.TransformPoint(c.center());
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z)) {
        centre = t.position();
    }
    return btTransform(Bt(t.rotation()), Bt(centre));
}

void StorePose(float* out, const btTransform& t) {
    btVector3 p = t.getOrigin();
    btQuaternion q = t.getRotation();
    out[0] = p.x(), out[1] = p.y(), out[2] = p.z();
    out[3] = q.x(), out[4] = q.y(), out[5] = q.z(), out[6] = q.w();
}

bool SamePose(const float* a, const float* b) {
    return std::equal(a, a + 7, b);
}

// The radius of a sphere about a centred shape's origin that holds it at any rotation.
float BoundRadius(const btCollisionShape& shape) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return static_cast<const btSphereShape&>(shape).getRadius();
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    return std::max(lo.length(), hi.length());
}

// One side of a candidate pair as the pair rules see it.
struct Side {
    Collider* collider = nullptr;  // null for a body's compound object
    Rigidbody* body = nullptr;
    bool trigger = false;
    bool valid = false;
    int layer = 0;
};

}  // namespace

// --- pair rules -------------------------------------------------------------------------------

namespace {

Side SideOf(const btCollisionObject* o) {
    Side s;
    if (!o) return s;
    if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        s.collider = c;
        s.body = c->attachedRigidbody();
        s.trigger = c->isTrigger();
        s.layer = c->gameObject().layer;
        s.valid = true;
    } else if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<Rigidbody*>(o->getUserPointer());
        s.body = b;
        s.layer = b->gameObject().layer;
        s.valid = true;
    }
    return s;
}

}  // namespace

// Whether two sides may report a contact (and, for solid pairs, collide at all).
static bool PairReports(const PhysicsWorld& w, const Side& a, const Side& b) {
    if (!a.valid || !b.valid) return false;
    if (!a.body && !b.body) return false;  // two colliders without bodies never meet
    if (a.body && a.body == b.body) return false;
    if (!w.LayersCollide(a.layer, b.layer)) return false;
    if (!a.trigger && !b.trigger) {
        bool aDynamic = a.body && !a.body->isKinematic();
        bool bDynamic = b.body && !b.body->isKinematic();
        return aDynamic || bDynamic;
    }
    return true;
}

namespace {

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        Side a = SideOf(o0), b = SideOf(o1);
        return PairReports(world_, a, b);
    }

private:
    const PhysicsWorld& world_;
};

}  // namespace

// The collider behind a Bullet object; `child` is the compound child index for bodies.
static Collider* ColliderOf(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    const auto& solids = b->solidColliders();
    if (solids.empty()) return nullptr;
    if (child >= 0 && static_cast<size_t>(child) < solids.size()) return solids[child];
    return solids.front();
}

namespace {

// The pair filter is the only judge of which pairs meet: colliders without bodies sleep (their
// bounds are updated when they move), and a sleeping trigger must still meet a sleeping static.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject*, const btCollisionObject*) override {
        return true;
    }
};

}  // namespace

// --- construction -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    const ContentSettings& settings = engine_.content().settings();
    gravity_ = settings.gravity;
    collisionMask_ = settings.collisionMask;
    fixedDt_ = settings.fixedTimestep;
    filter_ = std::make_unique<PairFilter>(*this);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static colliders sleep and have their bounds updated when they are moved.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(Bt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty: every collider and body leaves when its object goes.
    while (!bodies_.empty())
        RemoveBody(*bodies_.back(), false);
    while (!colliders_.empty())
        RemoveCollider(*colliders_.back(), false);
}

void PhysicsWorld::setGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(Bt(g));
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (collisionMask_[static_cast<size_t>(a)] >> b) & 1u;
}

// --- registration -----------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindOwner(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->world_) return rb;
    }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.id_ = nextId_++;
    c.listIndex_ = colliders_.size();
    colliders_.push_back(&c);
    AttachToBullet(c, FindOwner(c));
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    if (c.world_ != this) return;
    bool wasSilent = silent_;
    if (!notify) silent_ = true;
    DetachFromBullet(c);
    silent_ = wasSilent;
    size_t i = c.listIndex_;
    colliders_[i] = colliders_.back();
    colliders_[i]->listIndex_ = i;
    colliders_.pop_back();
    c.world_ = nullptr;
    ExitPairsOf(c, notify);
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    if (c.world_ != this) return;
    DetachFromBullet(c);
    AttachToBullet(c, FindOwner(c));
}

void PhysicsWorld::AttachToBullet(Collider& c, Rigidbody* owner) {
    const Transform& t = c.transform();
    c.shapeScale_ = Abs(t.lossyScale());
    c.shape_ = c.CreateShape(c.shapeScale_).release();
    c.seenVersion_ = ChainVersion(t);
    c.seenParent_ = t.parent();
    c.sweepValid_ = false;
    c.body_ = owner;
    if (owner && !c.isTrigger_) {
        const Transform& bt = owner->transform();
        btTransform bodyPose(Bt(bt.rotation()), Bt(bt.position()));
        c.childIndex_ = static_cast<int>(owner->solids_.size());
        owner->solids_.push_back(&c);
        owner->compound_->addChildShape(bodyPose.inverse() * ColliderWorldPose(c), c.shape_);
        RefreshBodyShape(*owner);
        return;
    }
    auto* o = new btCollisionObject();
    o->setCollisionShape(c.shape_);
    c.boundRadius_ = BoundRadius(*c.shape_);
    c.fatHalf_ = -1;
    o->setUserPointer(&c);
    o->setUserIndex(kColliderObject);
    // Own objects never take part in the solver (static solids or triggers): Bullet leaves them
    // alone and their bounds change only when SyncColliderObject moves them.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setWorldTransform(ColliderWorldPose(c));
    o->forceActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    ++treeInserts_;
    c.object_ = o;
    if (owner) owner->triggers_.push_back(&c);
}

void PhysicsWorld::DetachFromBullet(Collider& c) {
    if (c.object_) {
        world_->removeCollisionObject(c.object_);
        delete c.object_;
        c.object_ = nullptr;
        if (c.body_) std::erase(c.body_->triggers_, &c);
    } else if (c.body_ && c.childIndex_ >= 0) {
        Rigidbody& b = *c.body_;
        // Bullet moves the last child into the removed slot; mirror it.
        int i = c.childIndex_;
        b.compound_->removeChildShapeByIndex(i);
        b.solids_[static_cast<size_t>(i)] = b.solids_.back();
        b.solids_[static_cast<size_t>(i)]->childIndex_ = i;
        b.solids_.pop_back();
        RefreshBodyShape(b);
    }
    delete c.shape_;
    c.shape_ = nullptr;
    c.body_ = nullptr;
    c.childIndex_ = -1;
    c.sweepValid_ = false;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.world_) return;
    b.world_ = this;
    b.listIndex_ = bodies_.size();
    bodies_.push_back(&b);
    CreateBulletBody(b);
    // Claim the colliders below that now belong to this body.
    std::vector<Collider*> below;
    b.gameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        if (c->world_ != this || c->body_ == &b || FindOwner(*c) != &b) continue;
        DetachFromBullet(*c);
        AttachToBullet(*c, &b);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& b, bool notify) {
    if (b.world_ != this) return;
    b.world_ = nullptr;
    std::vector<Collider*> mine = b.solids_;
    mine.insert(mine.end(), b.triggers_.begin(), b.triggers_.end());
    bool wasSilent = silent_;
    if (!notify) silent_ = true;
    for (Collider* c : mine) {
        if (notify) {
            // They stay in the world: static, or part of a body further up.
            DetachFromBullet(*c);
            AttachToBullet(*c, FindOwner(*c));
        } else {
            RemoveCollider(*c, false);
        }
    }
    b.velocity_ = b.velocity();
    b.angularVelocity_ = b.angularVelocity();
    DestroyBulletBody(b);
    silent_ = wasSilent;
    size_t i = b.listIndex_;
    bodies_[i] = bodies_.back();
    bodies_[i]->listIndex_ = i;
    bodies_.pop_back();
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    if (b.world_ != this) return;
    RemoveBody(b, true);
    AddBody(b);
}

void PhysicsWorld::CreateBulletBody(Rigidbody& b) {
    b.compound_ = new btCompoundShape(false);
    btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic_ ? 0.0f : b.mass_, nullptr,
                                                  b.compound_, btVector3(0, 0, 0));
    info.m_linearDamping = 0;  // drag is applied by the world (see SyncBodyFromTransform)
    info.m_angularDamping = 0;
    b.body_ = new btRigidBody(info);
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex(kBodyObject);
    if (b.isKinematic_) {
        int flags = b.body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        b.body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Bodies never sleep: code may move them or the world under them at any time.
    b.body_->forceActivationState(DISABLE_DEACTIVATION);
    const Transform& t = b.transform();
    btTransform pose(Bt(t.rotation()), Bt(t.position()));
    b.body_->setWorldTransform(pose);
    b.body_->setInterpolationWorldTransform(pose);
    StorePose(b.written_, pose);
    b.seenVersion_ = ChainVersion(t);
    if (!b.isKinematic_) {
        b.body_->setLinearVelocity(Bt(b.velocity_));
        b.body_->setAngularVelocity(Bt(b.angularVelocity_));
    }
    PlaceBodyInBullet(b);
}

void PhysicsWorld::PlaceBodyInBullet(Rigidbody& b) {
    // A kinematic body without solid colliders has nothing to do in Bullet: its triggers are
    // objects of their own. Re-adding gives a fresh broadphase entry for the pair filter.
    bool wanted = !b.isKinematic_ || !b.solids_.empty();
    if (b.inBullet_) world_->removeRigidBody(b.body_);
    if (wanted && !b.inBullet_) {
        const Transform& t = b.transform();
        btTransform pose(Bt(t.rotation()), Bt(t.position()));
        b.body_->setWorldTransform(pose);
        b.body_->setInterpolationWorldTransform(pose);
        StorePose(b.written_, pose);
        b.seenVersion_ = ChainVersion(t);
    }
    if (wanted) {
        world_->addRigidBody(b.body_, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
    b.inBullet_ = wanted;
    b.PushProperties();  // adding resets the gravity of bodies that use the world's
}

void PhysicsWorld::DestroyBulletBody(Rigidbody& b) {
    if (!b.body_) return;
    if (b.inBullet_) world_->removeRigidBody(b.body_);
    b.inBullet_ = false;
    delete b.body_;
    delete b.compound_;
    b.body_ = nullptr;
    b.compound_ = nullptr;
    b.solids_.clear();
    b.triggers_.clear();
}

void PhysicsWorld::RefreshBodyShape(Rigidbody& b) {
    if (!b.body_ || silent_) return;
    b.compound_->recalculateLocalAabb();
    PlaceBodyInBullet(b);
}

// --- stepping ---------------------------------------------------------------------------------

void PhysicsWorld::SyncColliderObject(Collider& c, bool force) {
    const Transform& t = c.transform();
    uint64_t v = ChainVersion(t);
    if (!force && v == c.seenVersion_) return;
    if (t.parent() != c.seenParent_ || Abs(t.lossyScale()) != c.shapeScale_) {
        // A new parent may mean a new owner; a new scale needs a new shape.
        DetachFromBullet(c);
        AttachToBullet(c, FindOwner(c));
        return;
    }
    c.seenVersion_ = v;
    c.object_->setWorldTransform(ColliderWorldPose(c));
    UpdateBroadphaseBox(c);
}

void PhysicsWorld::UpdateBroadphaseBox(Collider& c) {
    btCollisionObject* o = c.object_;
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!c.isTrigger_ || c.body_ || !proxy) {
        world_->updateSingleAabb(o);
        return;
    }
    // Told from the centre alone: the shape's box, grown by the contact threshold as Bullet grows
    // it, lies within `reach` of the centre at any rotation (the slack covers rounding).
    const btVector3& p = o->getWorldTransform().getOrigin();
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) {
        world_->updateSingleAabb(o);
        return;
    }
    const float reach = c.boundRadius_ + gContactBreakingThreshold + 1e-4f;
    const float* f = c.fatCentre_;
    if (c.fatHalf_ >= 0 && std::fabs(p.x() - f[0]) + reach <= c.fatHalf_ &&
        std::fabs(p.y() - f[1]) + reach <= c.fatHalf_ &&
        std::fabs(p.z() - f[2]) + reach <= c.fatHalf_) {
        return;
    }
    c.fatCentre_[0] = p.x(), c.fatCentre_[1] = p.y(), c.fatCentre_[2] = p.z();
    c.fatHalf_ = reach + kTriggerBroadphaseMargin;
    const btVector3 half(c.fatHalf_, c.fatHalf_, c.fatHalf_);
    broadphase_->setAabb(proxy, p - half, p + half, dispatcher_.get());
    ++treeInserts_;
}

bool PhysicsWorld::SyncChildPose(Collider& c, Rigidbody& b) {
    const Transform& t = c.transform();
    uint64_t v = ChainVersion(t);
    if (v == c.seenVersion_) return false;
    if (t.parent() != c.seenParent_ || Abs(t.lossyScale()) != c.shapeScale_) {
        DetachFromBullet(c);
        AttachToBullet(c, FindOwner(c));
        return true;
    }
    c.seenVersion_ = v;
    const Transform& bt = b.transform();
    btTransform bodyPose(Bt(bt.rotation()), Bt(bt.position()));
    btTransform local = bodyPose.inverse() * ColliderWorldPose(c);
    const btTransform& old = b.compound_->getChildTransform(c.childIndex_);
    float a[7], o[7];
    StorePose(a, local);
    StorePose(o, old);
    if (SamePose(a, o)) return false;
    b.compound_->updateChildTransform(c.childIndex_, local, true);
    return true;
}

void PhysicsWorld::SyncBodyFromTransform(Rigidbody& b, float dt) {
    if (!b.inBullet_) {
        b.preStepVelocity_ = Vector3::zero();  // a kinematic carrier of triggers only
        return;
    }
    const Transform& t = b.transform();
    uint64_t v = ChainVersion(t);
    if (v != b.seenVersion_) {
        // Code moved the transform (or an ancestor): the body takes that pose.
        b.seenVersion_ = v;
        btTransform pose(Bt(t.rotation()), Bt(t.position()));
        float p[7];
        StorePose(p, pose);
        if (!SamePose(p, b.written_)) {
            std::copy(p, p + 7, b.written_);
            b.body_->setWorldTransform(pose);
            if (!b.isKinematic_) b.body_->setInterpolationWorldTransform(pose);
        }
    }
    // Solid colliders on child objects may have moved relative to the body.
    bool shapeChanged = false;
    for (size_t i = 0; i < b.solids_.size(); ++i) {
        Collider* c = b.solids_[i];
        if (SyncChildPose(*c, b)) shapeChanged = true;
        if (i < b.solids_.size() && b.solids_[i] != c) --i;  // re-homed: the slot changed
    }
    if (shapeChanged) b.PushProperties();
    if (b.isKinematic_) {
        b.preStepVelocity_ = Sb(b.body_->getLinearVelocity());
        return;
    }
    btVector3 vel = b.body_->getLinearVelocity();
    btVector3 ang = b.body_->getAngularVelocity();
    if (b.drag_ > 0) vel *= 1.0f / (1.0f + b.drag_ * dt);
    if (b.angularDrag_ > 0) ang *= 1.0f / (1.0f + b.angularDrag_ * dt);
    b.body_->setLinearVelocity(vel);
    b.body_->setAngularVelocity(ang);
    b.preStepVelocity_ = Sb(vel);
}

void PhysicsWorld::WriteBodyToTransform(Rigidbody& b) {
    const btTransform& pose = b.body_->getWorldTransform();
    float p[7];
    StorePose(p, pose);
    if (SamePose(p, b.written_)) return;
    Transform& t = b.transform();
    if (!std::equal(p, p + 3, b.written_)) t.setPosition(Sb(pose.getOrigin()));
    if (!std::equal(p + 3, p + 7, b.written_ + 3)) t.setRotation(Sb(pose.getRotation()));
    std::copy(p, p + 7, b.written_);
    b.seenVersion_ = ChainVersion(t);
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    fixedDt_ = dt;
    for (size_t i = 0; i < bodies_.size(); ++i)
        SyncBodyFromTransform(*bodies_[i], dt);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->object_) SyncColliderObject(*c, false);
    }
    if (rebuildWait_ < 0 && treeInserts_ >= kRebuildAfterInserts &&
        treeInserts_ * 4 >= colliders_.size()) {
        rebuildWait_ = kRebuildDelaySteps;
    }
    if (rebuildWait_ >= 0 && rebuildWait_-- == 0) {
        broadphase_->optimize();
        treeInserts_ = 0;
    }
    world_->stepSimulation(dt, 0, dt);
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_) continue;
        WriteBodyToTransform(*b);
        // Its triggers follow now (sweeps and rays between steps see them where they are).
        for (size_t i = 0; i < b->triggers_.size(); ++i) {
            Collider* c = b->triggers_[i];
            SyncColliderObject(*c, false);
            if (i < b->triggers_.size() && b->triggers_[i] != c) --i;  // re-homed
        }
    }
    CollectPairs();
    BuildEvents();
}

// --- contacts ---------------------------------------------------------------------------------

void PhysicsWorld::AddPair(Collider* x, Collider* y, const RawContact* contact) {
    if (x == y) return;
    // Bodies filter by the body's layer; each collider of a compound by its own.
    if (!LayersCollide(x->gameObject().layer, y->gameObject().layer)) return;
    Pair p;
    bool swap = y->id_ < x->id_;
    p.a = swap ? y : x;
    p.b = swap ? x : y;
    p.idA = p.a->id_;
    p.idB = p.b->id_;
    p.trigger = x->isTrigger_ || y->isTrigger_;
    p.contact = -1;
    if (contact && !p.trigger) {
        RawContact r = *contact;
        if (swap) r.normal = -r.normal;
        p.contact = static_cast<int32_t>(contacts_.size());
        contacts_.push_back(r);
    }
    current_.push_back(p);
}

namespace {

// Collects every trigger pair a moving collider's shape passes through on its way.
struct SweepCallback : public btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world = nullptr;
    Side mover;
    std::vector<Collider*>* hits = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Side other = SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!other.valid || other.collider == mover.collider) return false;
        if (!mover.trigger && !other.trigger) return false;  // solids are Bullet's business
        return PairReports(*world, mover, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (Collider* c = ColliderOf(r.m_hitCollisionObject, child)) {
            if (mover.trigger || c->isTrigger()) hits->push_back(c);
        }
        return m_closestHitFraction;  // keep collecting
    }
};

}  // namespace

void PhysicsWorld::SweepBody(Rigidbody& b) {
    // End poses come from Bullet's side (synced this step), not from the transforms. Only the
    // path of the centre matters: the sweep turns the shape with its end rotation throughout.
    auto sweep = [&](Collider& c, const btTransform& to) {
        const btVector3& end = to.getOrigin();
        btVector3 start(c.sweepFrom_[0], c.sweepFrom_[1], c.sweepFrom_[2]);
        if (c.sweepValid_ && start == end) return;
        if (c.sweepValid_) {
            btVector3 lo, hi;
            c.shape_->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 half = (hi - lo) * 0.5f;
            float smallest = std::min({half.x(), half.y(), half.z()});
            float moved = (end - start).length();
            if (moved > 0.5f * smallest && moved < kMaxSweep && c.shape_->isConvex()) {
                SweepCallback cb;
                cb.world = this;
                cb.mover.collider = &c;
                cb.mover.body = &b;
                cb.mover.trigger = c.isTrigger_;
                cb.mover.layer = c.gameObject().layer;
                cb.mover.valid = true;
                cb.hits = &sweepHits_;
                sweepHits_.clear();
                btTransform from(to.getBasis(), start);
                world_->convexSweepTest(static_cast<const btConvexShape*>(c.shape_), from, to, cb);
                for (Collider* hit : sweepHits_)
                    AddPair(&c, hit, nullptr);
            }
        }
        c.sweepFrom_[0] = end.x(), c.sweepFrom_[1] = end.y(), c.sweepFrom_[2] = end.z();
        c.sweepValid_ = true;
    };
    if (!b.solids_.empty()) {
        const btTransform& pose = b.body_->getWorldTransform();
        for (Collider* c : b.solids_) {
            sweep(*c, pose * b.compound_->getChildTransform(c->childIndex_));
        }
    }
    for (Collider* c : b.triggers_)
        sweep(*c, c->object_->getWorldTransform());
}

void PhysicsWorld::CollectPairs() {
    current_.clear();
    contacts_.clear();
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool compound = o0->getUserIndex() == kBodyObject || o1->getUserIndex() == kBodyObject;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            bool trigger = c0->isTrigger_ || c1->isTrigger_;
            float d = pt.getDistance();
            if (trigger ? d >= 0 : d > kTouchSlop) continue;
            if (trigger) {
                AddPair(c0, c1, nullptr);
                if (!compound) break;  // one entry is enough for a trigger pair
                continue;
            }
            RawContact r;
            r.point = Sb((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            r.normal = Sb(pt.m_normalWorldOnB);  // from body1 toward body0, i.e. c1 → c0
            r.separation = d;
            AddPair(c0, c1, &r);
        }
    }
    for (Rigidbody* b : bodies_)
        SweepBody(*b);
}

void PhysicsWorld::BuildEvents() {
    events_.clear();
    eventContacts_.clear();
    std::sort(current_.begin(), current_.end());
    next_.clear();
    auto velocityOf = [](const Collider* c) {
        Rigidbody* b = c->attachedRigidbody();
        return b ? b->preStepVelocity_ : Vector3::zero();
    };
    auto push = [&](const Pair& p, Contact kind, size_t runBegin, size_t runEnd) {
        Event e;
        e.kind = static_cast<int>(kind);
        e.trigger = p.trigger;
        e.idA = p.idA;
        e.idB = p.idB;
        e.a = p.a;
        e.b = p.b;
        if (!p.trigger && kind != Contact::Exit) {
            e.contactsBegin = eventContacts_.size();
            for (size_t k = runBegin; k < runEnd; ++k) {
                if (current_[k].contact < 0) continue;
                const RawContact& r = contacts_[static_cast<size_t>(current_[k].contact)];
                eventContacts_.push_back({r.point, r.normal, r.separation, p.a, p.b});
            }
            e.contactsEnd = eventContacts_.size();
            e.relativeVelocity = velocityOf(p.b) - velocityOf(p.a);
        }
        events_.push_back(std::move(e));
    };
    size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && current_[i] < previous_[j])) {
            size_t end = i + 1;
            while (end < current_.size() && current_[end].SameAs(current_[i]))
                ++end;
            push(current_[i], Contact::Enter, i, end);
            next_.push_back(current_[i]);
            i = end;
        } else if (i == current_.size() || previous_[j] < current_[i]) {
            push(previous_[j], Contact::Exit, 0, 0);
            ++j;
        } else {
            size_t end = i + 1;
            while (end < current_.size() && current_[end].SameAs(current_[i]))
                ++end;
            push(current_[i], Contact::Stay, i, end);
            next_.push_back(current_[i]);
            i = end;
            ++j;
        }
    }
    for (const Pair& p : previous_)
        --p.a->pairCount_, --p.b->pairCount_;
    for (const Pair& p : next_)
        ++p.a->pairCount_, ++p.b->pairCount_;
    previous_.swap(next_);
    // Triggers first, then collisions; enter, stay, exit; pairs in registration order.
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        if (x.trigger != y.trigger) return x.trigger;
        if (x.kind != y.kind) return x.kind < y.kind;
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    });
}

void PhysicsWorld::ExitPairsOf(Collider& c, bool notify) {
    if (c.pairCount_ == 0) return;
    std::vector<Event> exits;
    std::erase_if(previous_, [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        --p.a->pairCount_;
        --p.b->pairCount_;
        if (notify) {
            Event e;
            e.kind = static_cast<int>(Contact::Exit);
            e.trigger = p.trigger;
            e.idA = p.idA;
            e.idB = p.idB;
            e.a = p.a;
            e.b = p.b;
            exits.push_back(std::move(e));
        }
        return true;
    });
    for (const Event& e : exits)
        Deliver(e, true);
}

void PhysicsWorld::DeliverContacts() {
    // Receivers may add colliders (no new events) or remove them (checked per event).
    for (size_t i = 0; i < events_.size(); ++i)
        Deliver(events_[i], false);
    events_.clear();
}

void PhysicsWorld::Deliver(const Event& e, bool removal) {
    auto kind = static_cast<Contact>(e.kind);
    auto live = [&](Collider*& a, Collider*& b) {
        a = e.a.get();
        b = e.b.get();
        if (!a || !b) return false;
        return kind == Contact::Exit || (a->world_ == this && b->world_ == this);
    };
    for (int side = 0; side < 2; ++side) {
        Collider *a = nullptr, *b = nullptr;
        if (!live(a, b)) return;
        Collider* self = side == 0 ? a : b;
        Collider* other = side == 0 ? b : a;
        GameObject& o = self->gameObject();
        // Objects that are going away hear nothing of their own removal's exits.
        if (!o.activeInHierarchy() || (removal && o.pendingRemoval())) continue;
        const auto& comps = o.components();
        if (e.trigger) {
            for (size_t k = 0; k < comps.size(); ++k) {
                Component& comp = *comps[k];
                if (comp.type().HasTrigger(kind)) comp.type().SendTrigger(kind, comp, *other);
                if (!live(a, b)) return;
            }
            continue;
        }
        bool any = false;
        for (const auto& comp : comps)
            any = any || comp->type().HasCollision(kind);
        if (!any) continue;
        Collision col;
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->transform();
        col.gameObject = &other->gameObject();
        col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
        for (size_t k = e.contactsBegin; k < e.contactsEnd; ++k) {
            ContactPoint p = eventContacts_[k];
            if (side == 1) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
            col.contacts.push_back(p);
        }
        for (size_t k = 0; k < comps.size(); ++k) {
            Component& comp = *comps[k];
            if (comp.type().HasCollision(kind)) comp.type().SendCollision(kind, comp, col);
            if (!live(a, b)) return;
        }
    }
}

// --- queries ----------------------------------------------------------------------------------

namespace {

struct RayCallback : public btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    uint32_t layerMask = 0;
    bool all = false;
    std::vector<RaycastHit>* hits = nullptr;
    RaycastHit best;

    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        int layer = c->gameObject().layer;
        if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) return m_closestHitFraction;
        if (!all && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        RaycastHit h;
        h.point = Sb(from.lerp(to, r.m_hitFraction));
        h.normal = Sb(n.safeNormalize());
        h.distance = (to - from).length() * r.m_hitFraction;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
        if (all) {
            hits->push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Aims `cb` along the ray; false for a zero direction or a distance that is not positive.
bool AimRay(RayCallback& cb, const Vector3& origin, const Vector3& direction, float maxDistance,
            uint32_t layerMask) {
    Vector3 d = direction.normalized();
    if (d == Vector3::zero() || !(maxDistance > 0)) return false;
    cb.from = Bt(origin);
    cb.to = Bt(origin + d * std::min(maxDistance, kMaxRay));
    cb.layerMask = layerMask;
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask) const {
    RayCallback cb;
    if (!AimRay(cb, origin, direction, maxDistance, layerMask)) return false;
    world_->rayTest(cb.from, cb.to, cb);
    if (!cb.hasHit()) return false;
    hit = cb.best;
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask) const {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    RayCallback cb;
    if (!AimRay(cb, origin, direction, maxDistance, layerMask)) return hits;
    cb.all = true;
    cb.hits = &hits;
    world_->rayTest(cb.from, cb.to, cb);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->id_ < b.collider->id_;
    });
    // One hit per collider: its nearest.
    std::vector<RaycastHit> out;
    for (const RaycastHit& h : hits) {
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const RaycastHit& o) { return o.collider == h.collider; });
        if (!seen) out.push_back(h);
    }
    return out;
}

namespace {

struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t layerMask = 0;
    std::vector<Collider*>* out = nullptr;

    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* o =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = ColliderOf(o, probeFirst ? index1 : index0);
        if (!c) return 0;
        int layer = c->gameObject().layer;
        if (layer >= 0 && layer <= 31 && ((layerMask >> layer) & 1u)) out->push_back(c);
        return 0;
    }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   uint32_t layerMask) const {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.layerMask = layerMask;
    cb.out = &out;
    world_->contactTest(&probe, cb);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace sb
