/*
 * Finds which colliders touch, turns changes in that set into enter, stay and exit callbacks, and
 * answers ray queries. Each registered collider has a ColliderEntry that pairs a Bullet object,
 * used only to find candidates by their bounds, with an exact world-space volume that decides. A
 * step moves bodies, syncs entries to their transforms, builds a sorted contact list, merges it
 * against the previous one and delivers the differences. Callbacks may unregister or free
 * colliders in mid-delivery, so contacts are looked up again between calls and freed addresses are
 * remembered until the outermost delivery ends. The Physics functions forward queries to the
 * current world's system, while the layer matrix and the trigger setting are process-wide.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/PortableMath.h"
#include "engine/physics/Overlap.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Shapes closer than this count as touching.
constexpr float kContactOffset = 0.005f;
// Margin of Bullet's boxes; Bullet's shapes only give the broadphase its bounds.
constexpr float kBoxMargin = 0.01f;
// Floor for scales and dimensions, so that a zero size or scale still gives a shape with some
// thickness.
constexpr float kMinDimension = 1e-4f;

// Bit b of row a is set when layers a and b collide. Both rows of a pair are written together,
// which lets LayersCollide read just one of them.
std::array<std::uint32_t, 32>& LayerMatrix() {
    static std::array<std::uint32_t, 32> m = [] {
        std::array<std::uint32_t, 32> a{};
        a.fill(0xFFFFFFFFu);
        return a;
    }();
    return m;
}

bool gQueriesHitTriggers = true;

// A layer outside 0..31 has no row, so it collides with everything instead of indexing past the
// array.
bool LayersCollide(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (LayerMatrix()[static_cast<size_t>(a)] >> static_cast<unsigned>(b)) & 1u;
}

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// Sizes ignore the sign of the scale and never reach zero: (-2, 0, 1) gives (2, 0.0001, 1).
// ShapeCentre uses the signed scale instead, so a mirrored object still mirrors its collider's
// offset.
Vector3 AbsScale(const Vector3& s) {
    return {std::max(std::abs(s.x), kMinDimension), std::max(std::abs(s.y), kMinDimension),
            std::max(std::abs(s.z), kMinDimension)};
}

enum class Phase { Enter, Stay, Exit };

}  // namespace

// One registered collider: its Bullet object and the pose it was last given.
struct ColliderEntry {
    // Not owned. Collider::entry_ points back here for as long as the collider is registered.
    Collider* collider = nullptr;
    btCollisionObject object;
    // Owned here, while `object` holds only a raw pointer to it.
    std::unique_ptr<btCollisionShape> shape;
    size_t index = 0;  // slot in Impl::entries
    Vector3 position{0.0f};
    Quaternion rotation = IdentityRotation();
    Vector3 scale{1.0f};
    std::uint64_t syncedAt = 0;  // the transforms' change count when the pose was last read
    // Dimensions in world units, for the inside test.
    Vector3 halfExtents{0.5f};  // box
    float radius = 0.5f;         // sphere, capsule
    float halfSegment = 0.0f;    // capsule: centre to cap centre
    int axis = 1;                // capsule direction
    // World-space volume for the contact test.
    bool isBox = false;
    // ApplyPose fills only the volume that `isBox` selects; the other one holds stale or default
    // values.
    overlap::Box box;
    overlap::Round round;
};

// One touching pair. The creation orders are copied into `lo` and `hi`, so sorting and searching
// never read through the collider pointers.
struct Contact {
    std::uint64_t lo = 0, hi = 0;
    Collider* a = nullptr;  // lower creation order
    Collider* b = nullptr;
    bool trigger = false;
    // Each side's enter has gone out to it: an exit needs one first, and a
    // callback on the first side may end the contact before the second hears.
    bool heardA = false, heardB = false;
    // Orders by the older collider first, then by the younger: (1,5) comes before (1,7), which
    // comes before (2,3). The merge in CollectContactEvents and the search in FindContact both
    // depend on this order.
    bool operator<(const Contact& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

// A copy of what a delivery needs, so it stays readable after its contact has been erased from the
// list.
struct ContactEvent {
    Collider *a, *b;
    std::uint64_t lo, hi;
    bool trigger;
    Phase phase;
    size_t index;  // in the step's contact list (enter and stay)
};

// Bullet passes the near callback nothing of ours except the dispatcher, so the dispatcher carries
// the way back to Impl.
class ContactDispatcher : public btCollisionDispatcher {
public:
    explicit ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    PhysicsWorld::Impl* impl = nullptr;
};

// Contacts are found by the near callback's own overlap tests, so Bullet's
// manifolds and collision algorithms are never made: their pools, 4096 of
// each by default and written through when built (some 4 MB), shrink to one.
namespace {
btDefaultCollisionConstructionInfo UnusedPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    return info;
}
}  // namespace

struct PhysicsWorld::Impl {
    // The declaration order of these four matters: each is built from those above it and destroyed
    // before them.
    btDefaultCollisionConfiguration config{UnusedPools()};
    ContactDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    // Held by pointer so that an entry keeps its address when the vector grows or swaps slots;
    // Bullet's user pointer and Collider::entry_ both refer to it.
    std::vector<std::unique_ptr<ColliderEntry>> entries;
    std::vector<Rigidbody*> bodies;
    std::vector<Contact> contacts;  // touching after the last step, sorted
    std::vector<Contact> detected;  // scratch for the step under way
    std::vector<ContactEvent> exits, enters, stays;
    // All ones at the start, so the first SyncAll does not mistake itself for up to date.
    std::uint64_t syncedChangeCount = ~0ull;
    // Colliders freed while callbacks run (a callback may destroy objects at
    // once); pending deliveries to or about them are dropped.
    std::vector<const Collider*> freed;
    // Nesting depth, not a flag: a callback that unregisters a collider makes Unregister deliver
    // exits inside the delivery already running.
    int delivering = 0;
    std::uint64_t removals = 0;  // grows whenever contacts are erased outside the step's diff

    // Compares addresses only, so it may be asked about a collider that no longer exists. It has
    // to be asked before the pointer is followed.
    bool Gone(const Collider* c) const {
        return !freed.empty() && std::find(freed.begin(), freed.end(), c) != freed.end();
    }
    void BeginDelivery() { ++delivering; }
    // Only the outermost delivery clears the list, because outer loops may still hold events that
    // name the freed colliders.
    void EndDelivery() {
        if (--delivering == 0) freed.clear();
    }
    void Deliver(Collider& self, Collider& other, bool trigger, Phase phase);

    Impl() {
        dispatcher.impl = this;
        dispatcher.setNearCallback(&Impl::NearCallback);
        // Bounds are refreshed by Sync for the colliders that moved, not for all.
        world.setForceUpdateAllAabbs(false);
    }

    // A pair needs at least one body, and its two sides must not share one, so the parts of a
    // compound body do not touch each other. The ignore list comes last because it is the only
    // test that searches.
    static bool ShouldTouch(const Collider& a, const Collider& b) {
        if (!a.attachedRigidbody() && !b.attachedRigidbody()) return false;
        if (a.attachedRigidbody() && a.attachedRigidbody() == b.attachedRigidbody()) return false;
        if (!LayersCollide(a.gameObject().layer(), b.gameObject().layer())) return false;
        return !PhysicsWorld::IsIgnored(a, b);
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& /*info*/) {
        // Bullet stores the collision object in the proxy, and Register stored the entry in the
        // object's user pointer.
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        auto* e0 = static_cast<ColliderEntry*>(o0->getUserPointer());
        auto* e1 = static_cast<ColliderEntry*>(o1->getUserPointer());
        if (!ShouldTouch(*e0->collider, *e1->collider)) return;
        // Overlap has no box-against-round version, so a mixed pair is passed with the round
        // volume first.
        const bool touch = e0->isBox ? (e1->isBox ? overlap::Touch(e0->box, e1->box, kContactOffset)
                                                  : overlap::Touch(e1->round, e0->box, kContactOffset))
                                     : (e1->isBox ? overlap::Touch(e0->round, e1->box, kContactOffset)
                                                  : overlap::Touch(e0->round, e1->round, kContactOffset));
        if (touch) static_cast<ContactDispatcher&>(d).impl->Detected(*e0->collider, *e1->collider);
    }

    // Puts the older collider in `a`, whichever way round Bullet lists the pair: creation orders 9
    // and 4 give lo = 4 and hi = 9. One trigger is enough to make the whole contact a trigger
    // contact.
    void Detected(Collider& x, Collider& y) {
        Contact c;
        const bool xFirst = x.creationOrder() < y.creationOrder();
        c.a = xFirst ? &x : &y;
        c.b = xFirst ? &y : &x;
        c.lo = c.a->creationOrder();
        c.hi = c.b->creationOrder();
        c.trigger = x.isTrigger() || y.isTrigger();
        detected.push_back(c);
    }

    static ContactEvent EventOf(const Contact& k, Phase phase, size_t index) {
        return {k.a, k.b, k.lo, k.hi, k.trigger, phase, index};
    }

    // Binary search, valid because `contacts` is sorted and erasing from it keeps the order. The
    // pointer holds only until the list next changes, so callers search again after each callback.
    Contact* FindContact(std::uint64_t lo, std::uint64_t hi) {
        Contact key;
        key.lo = lo;
        key.hi = hi;
        auto it = std::lower_bound(contacts.begin(), contacts.end(), key);
        return it != contacts.end() && it->lo == lo && it->hi == hi ? &*it : nullptr;
    }

    // --- shapes and poses -------------------------------------------------

    void BuildShape(ColliderEntry& e) {
        const Collider& c = *e.collider;
        // Reads the scale from the entry, so Sync must store the new scale before it calls this.
        const Vector3 s = AbsScale(e.scale);
        std::unique_ptr<btCollisionShape> shape;
        switch (c.shape()) {
            case Collider::Shape::Box: {
                const auto& box = static_cast<const BoxCollider&>(c);
                // Clamped again after scaling because the size itself may be zero: size (2, 1, 0)
                // at scale 1 gives half extents (1, 0.5, 0.0001).
                e.halfExtents = glm::max(glm::abs(box.size()) * s * 0.5f, Vector3(kMinDimension));
                auto bt = std::make_unique<btBoxShape>(ToBt(e.halfExtents));
                const float minHalf = std::min({e.halfExtents.x, e.halfExtents.y, e.halfExtents.z});
                // Bullet takes the margin out of the half extents, so it has to stay below the
                // thinnest one. A half extent of 0.5 keeps the 0.01 margin; one of 0.004 lowers it
                // to 0.002.
                bt->setMargin(std::min(kBoxMargin, minHalf * 0.5f));
                shape = std::move(bt);
                break;
            }
            case Collider::Shape::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(c);
                e.halfSegment = 0.0f;
                // The largest axis scale wins, so the volume stays a sphere: radius 0.5 at scale
                // (1, 3, 2) becomes 1.5.
                e.radius = std::max(std::abs(sphere.radius()) * std::max({s.x, s.y, s.z}), kMinDimension);
                shape = std::make_unique<btSphereShape>(e.radius);
                break;
            }
            case Collider::Shape::Capsule: {
                const auto& cap = static_cast<const CapsuleCollider&>(c);
                e.axis = std::clamp(cap.direction(), 0, 2);
                const float along = s[e.axis];
                // The larger scale of the two axes other than the capsule's own. For axis 1 the
                // indices are 2 and 0.
                const float across = std::max(s[(e.axis + 1) % 3], s[(e.axis + 2) % 3]);
                e.radius = std::max(std::abs(cap.radius()) * across, kMinDimension);
                const float height = std::abs(cap.height()) * along;
                // Height includes both caps, so the radius comes off each half. Radius 0.5 and
                // height 2 leave 0.5; with the cross scale doubled the radius is 1 and nothing is
                // left, which makes it a sphere.
                e.halfSegment = std::max(height * 0.5f - e.radius, 0.0f);
                if (e.halfSegment <= 0.0f) {
                    shape = std::make_unique<btSphereShape>(e.radius);
                } else if (e.axis == 0) {
                    // Bullet's capsule height runs between the cap centres and leaves the caps
                    // out, hence twice the half segment.
                    shape = std::make_unique<btCapsuleShapeX>(e.radius, e.halfSegment * 2.0f);
                } else if (e.axis == 2) {
                    shape = std::make_unique<btCapsuleShapeZ>(e.radius, e.halfSegment * 2.0f);
                } else {
                    shape = std::make_unique<btCapsuleShape>(e.radius, e.halfSegment * 2.0f);
                }
                break;
            }
        }
        // The object must take the new pointer first: the move on the next line empties `shape`
        // and frees the old shape, which the object would otherwise still point to.
        e.object.setCollisionShape(shape.get());
        e.shape = std::move(shape);
    }

    // The offset is scaled, then rotated, then added to the position. A centre of (1, 0, 0) at
    // scale (2, 1, 1), unrotated, on an object at (5, 0, 0) lands at (7, 0, 0).
    static Vector3 ShapeCentre(const ColliderEntry& e) {
        return e.position + e.rotation * (e.collider->center() * e.scale);
    }

    // Gives Bullet's transform and the exact volume the same pose. It needs the dimensions
    // BuildShape left in the entry and does not touch the broadphase bounds; those are the
    // caller's to refresh.
    void ApplyPose(ColliderEntry& e) {
        const Vector3 centre = ShapeCentre(e);
        btTransform t;
        t.setOrigin(ToBt(centre));
        t.setRotation(ToBt(e.rotation));
        e.object.setWorldTransform(t);
        const glm::mat3 axes = glm::mat3_cast(e.rotation);
        e.isBox = e.collider->shape() == Collider::Shape::Box;
        if (e.isBox) {
            e.box = {centre, axes, e.halfExtents};
        } else {
            // The columns of the rotation matrix are the object's axes in world space. A sphere
            // gets a zero vector, so both ends of its segment coincide.
            const Vector3 along = e.collider->shape() == Collider::Shape::Capsule ? axes[e.axis] * e.halfSegment
                                                                                : Vector3(0.0f);
            e.round = {centre - along, centre + along, e.radius};
        }
    }

    // Returns true when the entry changed. Poses are read only when the
    // object or a parent has changed since the last sync: most colliders of
    // a level stand still.
    bool Sync(ColliderEntry& e, bool force) {
        // `force` is for changes the transform cannot show, such as a new entry or an edited
        // radius, and rebuilds the shape even when the pose is the same.
        const Transform& t = e.collider->transform();
        if (!force && t.PoseChangedAt() <= e.syncedAt) return false;
        e.syncedAt = Transform::ChangeCount();
        const Vector3 p = t.position();
        const Quaternion r = t.rotation();
        const Vector3 s = t.lossyScale();
        const bool scaleChanged = s != e.scale;
        // A transform can be touched without ending up anywhere new. An exact match returns false,
        // which spares the caller a bounds update.
        if (!force && !scaleChanged && p == e.position && r == e.rotation) return false;
        e.position = p;
        e.rotation = r;
        e.scale = s;
        // Moving or turning leaves the dimensions alone, so only a new scale or a forced sync pays
        // for a new Bullet shape.
        if (scaleChanged || force) BuildShape(e);
        ApplyPose(e);
        return true;
    }

    void SyncAll() {
        // With no transform changed anywhere since the last pass, the whole walk is skipped.
        // Colliders registered in between are not missed, since Register syncs its own entry.
        const std::uint64_t now = Transform::ChangeCount();
        if (now == syncedChangeCount) return;
        for (auto& e : entries)
            if (Sync(*e, false)) world.updateSingleAabb(&e->object);
        syncedChangeCount = now;
    }

    // Ray queries: Bullet's broadphase finds the candidates, the exact shape
    // tests of Overlap decide.
    struct RayQuery : btBroadphaseRayCallback {
        const Impl* impl = nullptr;
        Vector3 origin{0.0f}, dir{0.0f};
        float length = 0.0f;
        std::int32_t mask = 0;
        bool hitTriggers = true;
        bool all = false;
        // Points into the entries, so a hit must be turned into a RaycastHit before any collider
        // is unregistered.
        struct Hit {
            const ColliderEntry* entry;
            float t;
            Vector3 normal;
        };
        std::vector<Hit> hits;  // the nearest only, unless `all`

        // Called for each candidate whose bounds the ray may cross. Results gather in `hits`, in
        // whatever order the broadphase visits them.
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto& e = *static_cast<const ColliderEntry*>(obj->getUserPointer());
            // LayerBit is 0 for a layer outside 0..31, so such an object is not found even with a
            // mask of all layers.
            if (!(LayerBit(e.collider->gameObject().layer()) & mask)) return true;
            if (e.collider->isTrigger() && !hitTriggers) return true;
            // In nearest mode the best hit so far shortens the ray for the remaining candidates.
            // RayHit accepts t equal to the limit, so a tie still gets through and is settled
            // below by creation order.
            const float limit = !all && !hits.empty() ? hits[0].t : length;
            float t;
            Vector3 n;
            const bool hit = e.isBox ? overlap::RayHit(origin, dir, limit, e.box, t, n)
                                     : overlap::RayHit(origin, dir, limit, e.round, t, n);
            if (!hit) return true;
            if (all) {
                hits.push_back({&e, t, n});
            } else if (hits.empty()) {
                hits.push_back({&e, t, n});
            } else if (t < hits[0].t ||
                       (t == hits[0].t && e.collider->creationOrder() < hits[0].entry->collider->creationOrder())) {
                hits[0] = {&e, t, n};
            }
            return true;
        }
    };

    // Clamps an endless ray to just past everything registered, so that the
    // broadphase walks a finite segment.
    float RayLength(const Vector3& from, float maxDistance) {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        const Vector3 centre = FromBt((lo + hi) * 0.5f);
        // Distance to the centre of the bounds plus half their diagonal reaches past the farthest
        // corner. For bounds of -10..10 on each axis and a start at (30, 0, 0) that is 30 + 17.32
        // + 1 = 48.32.
        const float reach = glm::length(from - centre) + glm::length(FromBt(hi - lo)) * 0.5f + 1.0f;
        return std::min(maxDistance, reach);
    }

    bool Cast(const Vector3& from, const Vector3& direction, float maxDistance, std::int32_t mask,
              QueryTriggerInteraction triggers, bool all, RayQuery& q) {
        const float dirLen = glm::length(direction);
        // The negated comparisons also reject NaN, which a plain `<=` would let through. A zero or
        // infinite direction, a distance of zero or less and an empty world all count as no hit.
        if (!(dirLen > 1e-12f) || !std::isfinite(dirLen) || !(maxDistance > 0.0f) || entries.empty()) return false;
        // Has to come before RayLength, which measures bounds that the sync may move.
        SyncAll();
        q.impl = this;
        q.origin = from;
        // With a unit direction, t is a distance in world units whatever length the caller passed.
        q.dir = direction / dirLen;
        q.length = RayLength(from, maxDistance);
        q.mask = mask;
        q.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                        (triggers == QueryTriggerInteraction::UseGlobal && gQueriesHitTriggers);
        q.all = all;
        const btVector3 a = ToBt(from), b = ToBt(from + q.dir * q.length);
        const btVector3 rd = (b - a).normalized();
        // Bullet's ray walk reads these fields for its box tests and does not fill them itself. A
        // zero component gets a huge inverse in place of a division by zero, and the signs pick
        // the near and far side of a box on each axis.
        for (int i = 0; i < 3; ++i) {
            q.m_rayDirectionInverse[i] = rd[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / rd[i];
            q.m_signs[i] = q.m_rayDirectionInverse[i] < 0.0f;
        }
        // `rd` has unit length, so this is the length of the segment.
        q.m_lambda_max = rd.dot(b - a);
        broadphase.rayTest(a, b, q);
        return !q.hits.empty();
    }

    static RaycastHit MakeHit(const RayQuery& q, const RayQuery::Hit& h) {
        RaycastHit out;
        out.collider = h.entry->collider;
        out.distance = h.t;
        out.point = q.origin + q.dir * h.t;
        out.normal = h.normal;
        return out;
    }
};

// --- PhysicsWorld --------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders still registered (the world is going away) forget this system.
    for (auto& e : impl_->entries) {
        // Must happen here: `entries` is declared after `world` in Impl and so dies first, and
        // Bullet's world still walks the objects left in it when it is destroyed.
        impl_->world.removeCollisionObject(&e->object);
        e->collider->world_ = nullptr;
        e->collider->home_ = nullptr;
        e->collider->entry_ = nullptr;
    }
    for (Rigidbody* b : impl_->bodies) b->world_ = nullptr;
}

std::size_t PhysicsWorld::ColliderCount() const { return impl_->entries.size(); }
std::size_t PhysicsWorld::ContactCount() const { return impl_->contacts.size(); }

// The nearest registered body on the collider's object or an ancestor.
Rigidbody* PhysicsWorld::FindBody(Collider& c) {
    // A body without a world is not enabled and is passed over, so the search goes on to the
    // parents. Null means that no registered body governs the collider.
    for (Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
            if (b->world_) return b;
    return nullptr;
}

void PhysicsWorld::Register(Collider& c) {
    if (c.world_) return;
    auto entry = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *entry;
    e.collider = &c;
    // The slot the entry will get from the push_back at the end; Unregister relies on it.
    e.index = impl_->entries.size();
    e.object.setUserPointer(&e);
    e.object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Asleep to Bullet: its bounds are kept by Sync, its contacts by NearCallback.
    e.object.forceActivationState(ISLAND_SLEEPING);
    c.world_ = this;
    c.home_ = this;
    c.entry_ = &e;
    c.body_ = FindBody(c);
    // Before addCollisionObject, because Bullet computes the first bounds from the object's shape
    // and transform as it is added.
    impl_->Sync(e, true);
    impl_->world.addCollisionObject(&e.object);
    impl_->entries.push_back(std::move(entry));
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
    if (c.world_ != this) return;
    auto* e = static_cast<ColliderEntry*>(c.entry_);
    impl_->world.removeCollisionObject(&e->object);
    const size_t index = e->index;
    // Cleared before any callback runs, so a callback sees the collider as unregistered and may
    // register it afresh.
    c.world_ = nullptr;
    c.entry_ = nullptr;
    c.body_ = nullptr;
    // The last entry fills the gap, so removal does not shift the rest: taking slot 1 of 4 moves
    // the entry in slot 3 to slot 1 and updates its index. Popping the back then frees the removed
    // entry, and `e` with it.
    if (index + 1 != impl_->entries.size()) {
        std::swap(impl_->entries[index], impl_->entries.back());
        impl_->entries[index]->index = index;
    }
    impl_->entries.pop_back();

    // Its contacts end now; the other sides hear of it unless the world is going away.
    std::vector<Contact> ended;
    // Grows even if no contact is erased below; a running DispatchContactEvents then stops
    // trusting its indices and searches by key.
    ++impl_->removals;
    std::erase_if(impl_->contacts, [&](const Contact& k) {
        if (k.a != &c && k.b != &c) return false;
        // Copied out first, because the callbacks below may change `contacts` again.
        ended.push_back(k);
        return true;
    });
    if (!notify) return;
    impl_->BeginDelivery();
    for (const Contact& k : ended) {
        Collider* other = k.a == &c ? k.b : k.a;
        // A side that never heard the enter gets no exit either.
        if (!(other == k.a ? k.heardA : k.heardB)) continue;
        // The Gone checks stand first so that `other->world_` is not read from a freed collider.
        if (impl_->Gone(&c) || impl_->Gone(other) || other->world_ != this) continue;
        impl_->Deliver(*other, c, k.trigger, Phase::Exit);
    }
    impl_->EndDelivery();
}

void PhysicsWorld::ColliderFreed(const Collider& c) {
    // Outside a delivery no event is waiting that could name the collider, so there is nothing to
    // remember.
    if (impl_->delivering) impl_->freed.push_back(&c);
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    if (c.world_ != this) return;
    auto* e = static_cast<ColliderEntry*>(c.entry_);
    // Forced because a new size or centre does not change the transform, and an ordinary sync
    // would return early.
    impl_->Sync(*e, true);
    impl_->world.updateSingleAabb(&e->object);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.world_) return;
    // Set before the search below, since FindBody only accepts bodies that have a world.
    b.world_ = this;
    impl_->bodies.push_back(&b);
    // Only colliders on this object or below it can gain this body. Searching again, instead of
    // assigning `b` outright, lets a nearer body keep its colliders.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->world_ == this) c->body_ = FindBody(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& b, bool tearingDown) {
    if (b.world_ != this) return;
    // Cleared first so that FindBody cannot return the body being removed.
    b.world_ = nullptr;
    std::erase(impl_->bodies, &b);
    // Goes through all entries and not the body's children, because a collider moved elsewhere in
    // the hierarchy still keeps the body it had. During teardown the hierarchy is not searched for
    // a replacement.
    for (auto& e : impl_->entries)
        if (e->collider->body_ == &b) e->collider->body_ = tearingDown ? nullptr : FindBody(*e->collider);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

// One physics step, after every component's FixedUpdate.
void PhysicsWorld::OnPhysicsStep(float step) {
    // 1. bodies take their requested poses, or move by their velocities
    MoveBodies(step);
    // 2. colliders take their objects' poses
    impl_->SyncAll();
    // 3. the pairs whose shapes touch now
    DetectContacts();
    // 4. exits, enters and stays against the last step; the new list becomes current
    CollectContactEvents();
    // 5. callbacks: every exit, then every enter, then every stay
    DispatchContactEvents();
}

void PhysicsWorld::MoveBodies(float step) {
    // Moving a transform runs no hooks, so the list cannot change under us.
    for (Rigidbody* b : impl_->bodies) {
        Transform& t = b->transform();
        // A requested position replaces the velocity for this step; the two are not added. Without
        // one, a velocity of (0, 0, 3) and a step of 0.02 move the body 0.06 along z.
        if (b->pendingPosition_) {
            t.SetPosition(*b->pendingPosition_);
        } else if (b->velocity_ != Vector3(0.0f)) {
            t.SetPosition(t.position() + b->velocity_ * step);
        }
        if (b->pendingRotation_) {
            // The vector's direction is the axis and its length the turning speed: a length of 2
            // and a step of 0.02 turn by 0.04. The length test also guards the division, and
            // normalizing keeps rounding errors from building up over many steps.
            t.SetRotation(*b->pendingRotation_);
        } else if (const float w = glm::length(b->angularVelocity_); w > 0.0f) {
            t.SetRotation(glm::normalize(portable::AngleAxis(w * step, b->angularVelocity_ / w) * t.rotation()));
        }
        // A request lasts one step; after that the velocities apply again.
        b->pendingPosition_.reset();
        b->pendingRotation_.reset();
    }
}

// Bullet's broadphase lists the pairs whose bounds meet; NearCallback's exact
// test adds the touching ones to `detected`, which leaves sorted and unique.
void PhysicsWorld::DetectContacts() {
    std::vector<Contact>& detected = impl_->detected;
    detected.clear();
    impl_->world.performDiscreteCollisionDetection();
    // `unique` only drops neighbours, so the sort has to come first. The merge in
    // CollectContactEvents needs the same order.
    std::sort(detected.begin(), detected.end());
    detected.erase(std::unique(detected.begin(), detected.end(),
                               [](const Contact& x, const Contact& y) { return x.lo == y.lo && x.hi == y.hi; }),
                   detected.end());
}

// Both lists are sorted, so one merge walk finds what ended, began and went on.
// A pair that changed kind exits as the old kind and enters as the new.
void PhysicsWorld::CollectContactEvents() {
    Impl& im = *impl_;
    std::vector<ContactEvent>& exits = im.exits;
    std::vector<ContactEvent>& enters = im.enters;
    std::vector<ContactEvent>& stays = im.stays;
    exits.clear();
    enters.clear();
    stays.clear();
    const std::vector<Contact>& prev = im.contacts;
    std::vector<Contact>& cur = im.detected;
    size_t i = 0, j = 0;
    // With (1,2) and (1,4) before and (1,2) and (3,5) now, the walk yields a stay for (1,2), an
    // exit for (1,4) and an enter for (3,5). Each event list therefore comes out in creation order
    // as well.
    while (i < prev.size() || j < cur.size()) {
        if (j == cur.size() || (i < prev.size() && prev[i] < cur[j])) {
            exits.push_back(Impl::EventOf(prev[i++], Phase::Exit, 0));
        } else if (i == prev.size() || cur[j] < prev[i]) {
            // `j` is a place in `detected`, which becomes `contacts` in the swap at the end, so
            // the index is right by the time events are dispatched.
            enters.push_back(Impl::EventOf(cur[j], Phase::Enter, j));
            ++j;
        } else if (Contact& now = cur[j]; prev[i].trigger == now.trigger) {
            // The detected contact is a new record with both flags off. They are set here because
            // both sides heard the enter in an earlier step, and a later exit must reach them.
            now.heardA = now.heardB = true;
            stays.push_back(Impl::EventOf(now, Phase::Stay, j));
            ++i, ++j;
        } else {
            exits.push_back(Impl::EventOf(prev[i++], Phase::Exit, 0));
            enters.push_back(Impl::EventOf(now, Phase::Enter, j));
            ++j;
        }
    }
    // After the swap `detected` holds the old list, whose storage is reused once the next step has
    // cleared it.
    im.contacts.swap(im.detected);
}

// Each delivery may disable or remove colliders, so every side is checked
// just before it hears. A pair still in `contacts` has both colliders
// registered, hence alive.
void PhysicsWorld::DispatchContactEvents() {
    Impl& im = *impl_;
    im.BeginDelivery();
    // Until a collider drops out, the list is as built and indices hold.
    const std::uint64_t removalsBefore = im.removals;
    // Uses the index while nothing has been removed, and a search by key after that. Null means
    // the contact has ended, so the event is dropped.
    const auto find = [&im, removalsBefore](const ContactEvent& ev) -> Contact* {
        return im.removals == removalsBefore ? &im.contacts[ev.index] : im.FindContact(ev.lo, ev.hi);
    };
    for (const ContactEvent& ev : im.exits) {
        // Exits are no longer in `contacts`, so they cannot be looked up and are checked by
        // address instead. The check is repeated before the second side because the first side's
        // callback may free either collider.
        if (im.Gone(ev.a) || im.Gone(ev.b)) continue;
        if (ev.a->world_ == this) im.Deliver(*ev.a, *ev.b, ev.trigger, Phase::Exit);
        if (im.Gone(ev.a) || im.Gone(ev.b)) continue;
        if (ev.b->world_ == this) im.Deliver(*ev.b, *ev.a, ev.trigger, Phase::Exit);
    }
    for (const std::vector<ContactEvent>* list : {&im.enters, &im.stays}) {
        for (const ContactEvent& ev : *list) {
            Contact* k = find(ev);
            if (!k) continue;
            // Set before the call: if this callback unregisters the other collider, Unregister
            // sees the flag and sends this side its exit at once.
            k->heardA = true;
            im.Deliver(*ev.a, *ev.b, ev.trigger, ev.phase);
            // The callback may have shifted or erased contacts, so the old pointer cannot be used
            // again. If the contact is gone, the second side hears neither the enter nor an exit.
            k = find(ev);
            if (!k) continue;
            k->heardB = true;
            im.Deliver(*ev.b, *ev.a, ev.trigger, ev.phase);
        }
    }
    im.EndDelivery();
}

// Hands one contact event to every enabled component on `self`'s side.
void PhysicsWorld::Impl::Deliver(Collider& self, Collider& other, bool trigger, Phase phase) {
    // The hook and its bit are chosen as a pair: the bit tells cheaply whether a component
    // overrides the hook that would be called.
    void (Component::*hook)(Collider&) = nullptr;
    Hook bit = kAllHooks;
    switch (phase) {
        case Phase::Enter:
            hook = trigger ? &Component::OnTriggerEnter : &Component::OnCollisionEnter;
            bit = trigger ? kTriggerEnterHook : kCollisionEnterHook;
            break;
        case Phase::Stay:
            hook = trigger ? &Component::OnTriggerStay : &Component::OnCollisionStay;
            bit = trigger ? kTriggerStayHook : kCollisionStayHook;
            break;
        case Phase::Exit:
            hook = trigger ? &Component::OnTriggerExit : &Component::OnCollisionExit;
            bit = trigger ? kTriggerExitHook : kCollisionExitHook;
            break;
    }
    // Held weakly: a collider moved off its body keeps that body, so the
    // body's object may be removed at once while the collider lives on.
    Handle<GameObject> sides[2] = {&self.gameObject(), nullptr};
    // The body's object hears the event too, but not twice when the collider sits on that same
    // object. Objects between the two in the hierarchy hear nothing.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
        sides[1] = &body->gameObject();
    for (const Handle<GameObject>& held : sides) {
        // Walks by index and reads the size again each time, because a callback may add or remove
        // components or destroy the object, which empties the handle.
        for (size_t k = 0; held; ++k) {
            if (Gone(&self) || Gone(&other)) break;
            GameObject* side = held.Get();
            if (!side || k >= side->components().size()) break;
            Component* c = side->components()[k].get();
            // Tested just before each call, so a component disabled by an earlier one in the same
            // delivery is skipped.
            if (c->Overrides(bit) && c->isActiveAndEnabled()) (c->*hook)(other);
        }
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::int32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    Impl::RayQuery q;
    if (!impl_->Cast(origin, direction, maxDistance, layerMask, triggers, false, q)) return false;
    // `hit` may be null when the caller only wants a yes or no. On a miss it is left as it was.
    if (hit) *hit = Impl::MakeHit(q, q.hits[0]);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 std::int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Impl::RayQuery q;
    if (!impl_->Cast(origin, direction, maxDistance, layerMask, triggers, true, q)) return out;
    // Hits arrive in broadphase order, so sorting is what makes the result nearest first. Creation
    // order settles equal distances and keeps the outcome repeatable.
    std::sort(q.hits.begin(), q.hits.end(), [](const auto& x, const auto& y) {
        if (x.t != y.t) return x.t < y.t;
        return x.entry->collider->creationOrder() < y.entry->collider->creationOrder();
    });
    out.reserve(q.hits.size());
    for (const auto& h : q.hits) out.push_back(Impl::MakeHit(q, h));
    return out;
}

// --- Physics --------------------------------------------------------------------

namespace Physics {

// Null without a current world; the queries then report no hit and SyncTransforms does nothing.
static PhysicsWorld* Current() {
    return World::HasCurrent() ? &World::Current().GetSystem<PhysicsWorld>() : nullptr;
}

bool queriesHitTriggers() { return gQueriesHitTriggers; }
void SetQueriesHitTriggers(bool on) { gQueriesHitTriggers = on; }

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             std::int32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::int32_t layerMask,
             QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::int32_t layerMask,
             QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, std::int32_t layerMask,
              QueryTriggerInteraction triggers) {
    // The segment's length becomes the distance limit: from (0, 0, 0) to (0, 0, 4) casts along (0,
    // 0, 1) for 4 units. A segment of no length has no direction and hits nothing.
    const Vector3 d = end - start;
    const float len = glm::length(d);
    if (!(len > 0.0f)) return false;
    return Raycast(start, d / len, hit, len, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::int32_t layerMask,
                                   QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   std::int32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsWorld::SetIgnored(a, b, ignore); }

bool GetIgnoreCollision(const Collider& a, const Collider& b) { return PhysicsWorld::IsIgnored(a, b); }
}  // namespace Physics

void PhysicsWorld::SetIgnored(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Acting only on a real change keeps each collider at most once in the other's list. A pair
    // ignored while touching is left out of the next detection, so it ends with an ordinary exit.
    const bool now = IsIgnored(a, b);
    if (ignore && !now) {
        a.ignored_.push_back(&b);
        b.ignored_.push_back(&a);
    } else if (!ignore && now) {
        std::erase(a.ignored_, &b);
        std::erase(b.ignored_, &a);
    }
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) {
    // Both lists name each other, so searching the shorter one gives the same answer.
    const Collider& shorter = a.ignored_.size() <= b.ignored_.size() ? a : b;
    const Collider* other = &shorter == &a ? &b : &a;
    return std::find(shorter.ignored_.begin(), shorter.ignored_.end(), other) != shorter.ignored_.end();
}

namespace Physics {

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return;
    auto& m = LayerMatrix();
    const auto ua = static_cast<unsigned>(layerA), ub = static_cast<unsigned>(layerB);
    // Both rows change together to keep the matrix symmetric: ignoring layers 2 and 5 clears bit 5
    // of row 2 and bit 2 of row 5.
    if (ignore) {
        m[ua] &= ~(1u << ub);
        m[ub] &= ~(1u << ua);
    } else {
        m[ua] |= 1u << ub;
        m[ub] |= 1u << ua;
    }
}

// False for an out-of-range layer, since LayersCollide lets those collide.
bool GetIgnoreLayerCollision(int layerA, int layerB) { return !LayersCollide(layerA, layerB); }

void ResetLayerCollisions() { LayerMatrix().fill(0xFFFFFFFFu); }

void SyncTransforms() {
    if (PhysicsWorld* w = Current()) w->SyncTransforms();
}

}  // namespace Physics
}  // namespace engine
