#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/broadphase.h"
#include "platform/physics/trigger_listener.h"

namespace engine {

namespace {

// Contact distance at which a character controller counts as touching a surface, metres.
constexpr float kContactOffset = 0.01f;
// Passes over the solids when pushing a body or a character out of them.
constexpr int kSolverPasses = 4;

detail::Aabb ToAabb(const Bounds& b) { return {b.min(), b.max()}; }

// Room for at least this many entries in each working list: the counts of a small scene wander
// past every mark of a few dozen, which would otherwise grow the lists again and again.
constexpr std::size_t kLeastRoom = 256;

template <class T>
void KeepRoom(std::vector<T>& v, std::size_t used) {
    if (v.capacity() < std::max(used + used / 2, kLeastRoom)) v.reserve(std::max(used * 2, kLeastRoom));
}
template <class T>
void KeepRoom(std::vector<T>& v) {
    KeepRoom(v, v.size());
}

// Asks for the cache lines of `size` bytes from `object` ahead of their use.
void Prefetch(const void* object, std::size_t size) {
    const char* p = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(p + offset);
    __builtin_prefetch(p + size - 1);
}

// Zeroes the world-axis components named by the three flags.
Vector3 Without(Vector3 v, RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y,
                RigidbodyConstraints z) {
    if (HasAny(set, x)) v.x = 0;
    if (HasAny(set, y)) v.y = 0;
    if (HasAny(set, z)) v.z = 0;
    return v;
}

const char* HookName(int kind) { return kind == 0 ? "OnTriggerEnter" : kind == 1 ? "OnTriggerStay" : "OnTriggerExit"; }

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : EngineService{FrameStage::Physics}, _engine(engine), _broadphase(std::make_unique<detail::Broadphase>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects go before services at shutdown, so nothing should still be registered; if
    // something is, it must not point back at a world that is gone.
    for (const Member& m : _colliders) {
        Collider* c = m.collider;
        c->_registration = 0;
        c->_body = nullptr;
        c->_firstContact = Collider::kNoContact;
    }
    for (Rigidbody* b : _bodies) {
        b->_registered = false;
        b->_colliders.clear();
    }
}

// --- Registration ----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c._registration != 0) return;
    c._registration = _nextRegistration++;
    c._slot = _colliders.size();
    _colliders.push_back(
        {&c, &c.transform(), c.settingsReader(), c._registration, true, true, false, false, c.isTrigger});
    ++_staleMarks;
    _filters.push_back({});
    _shapes.emplace_back();
    _settings.emplace_back();
    // The per-step lists get room for the most colliders ever registered at once (a level's pools
    // filled ahead of play have all their copies on together once), not only for the most that a
    // step has seen, so that play within that many allocates nothing.
    if (_colliders.size() > _room) {
        _room = std::max(_colliders.size() * 2, kLeastRoom);
        _broadphase->Reserve(_room);
        _reshaped.reserve(_room);
    }
    SetBody(c, c.FindRigidbody());
    RefreshFilter(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c._registration == 0) return;
    const std::uint64_t id = c._registration;
    assert(c._slot < _colliders.size() && _colliders[c._slot].collider == &c && "collider registry out of step");
    _colliders[c._slot] = _colliders.back();
    _filters[c._slot] = _filters.back();
    _shapes[c._slot] = _shapes.back();
    _settings[c._slot] = _settings.back();
    _colliders[c._slot].collider->_slot = c._slot;
    _colliders[c._slot].placed = false;
    _colliders.pop_back();
    _filters.pop_back();
    _shapes.pop_back();
    _settings.pop_back();
    c._registration = 0;
    const std::size_t first = _notices.size();
    EndContacts(c, id);
    SetBody(c, nullptr);
    TellEnded(first);
}

void PhysicsWorld::SetBody(Collider& c, Rigidbody* body) {
    if (c._body == body) return;
    if (Rigidbody* old = c._body) {
        assert(c._bodySlot < old->_colliders.size() && old->_colliders[c._bodySlot] == &c && "body list out of step");
        Collider* last = old->_colliders.back();
        old->_colliders[c._bodySlot] = last;
        last->_bodySlot = c._bodySlot;
        old->_colliders.pop_back();
    }
    c._body = body;
    if (body) {
        c._bodySlot = body->_colliders.size();
        body->_colliders.push_back(&c);
    }
    if (c._registration == 0) return;
    RefreshFilter(c);
    MarkListenersStale(c);
}

void PhysicsWorld::MarkListenersStale(const Collider& c) {
    if (c._registration == 0) return;
    _colliders[c._slot].listenersStale = true;
    ++_staleMarks;
}

void PhysicsWorld::RefreshFilter(const Collider& c) {
    const void* body = c._movesItself ? static_cast<const void*>(&c) : c._body;
    _filters[c._slot] = {body, &c.gameObject(), c.isTrigger};
    Member& m = _colliders[c._slot];
    m.trigger = c.isTrigger;
    m.placed = false;  // it may have become static or stopped being so
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body._registered) return;
    body._registered = true;
    body._slot = _bodies.size();
    _bodies.push_back(&body);
    Attach(body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (!body._registered) return;
    Rigidbody* last = _bodies.back();
    _bodies[body._slot] = last;
    last->_slot = body._slot;
    _bodies.pop_back();
    body._registered = false;
}

template <class F>
void PhysicsWorld::ForEachColliderBelow(GameObject& root, F&& f) {
    for (const auto& component : root.components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->_registration != 0) f(*c);
    for (Transform* child : root.transform().children()) ForEachColliderBelow(child->gameObject(), f);
}

void PhysicsWorld::Attach(Rigidbody& body) {
    if (_colliders.empty()) return;
    ForEachColliderBelow(body.gameObject(), [this](Collider& c) { SetBody(c, c.FindRigidbody()); });
}

void PhysicsWorld::Detach(Rigidbody& body) {
    // The body already reads as switched off: the next body above it takes its colliders.
    Rigidbody* above = detail::NearestBody(body.transform());
    const std::size_t first = _notices.size();
    while (!body._colliders.empty()) {
        Collider& c = *body._colliders.back();
        if (!c._movesItself) {
            const std::uint64_t id = c._registration;
            // A new registration also stops the events of this pass that are still to be told.
            c._registration = _nextRegistration++;
            _colliders[c._slot].registration = c._registration;
            _colliders[c._slot].placed = false;
            EndContacts(c, id);
        }
        SetBody(c, above);
    }
    TellEnded(first);
}

void PhysicsWorld::OnComponentsChanged(GameObject& object, const Component& component) {
    if (_colliders.empty() || !dynamic_cast<const TriggerListener*>(&component)) return;
    // The colliders whose listeners may include it: those on the object, and those below it
    // when the object carries their body.
    ForEachColliderBelow(object, [this](Collider& c) { MarkListenersStale(c); });
}

void PhysicsWorld::OnParentChanged(GameObject& object) {
    if (_colliders.empty()) return;
    ForEachColliderBelow(object, [this](Collider& c) { SetBody(c, c.FindRigidbody()); });
}

// --- The step --------------------------------------------------------------------------------

void PhysicsWorld::Run(FrameStage) { Simulate(_engine.time().fixedDeltaTime); }

void PhysicsWorld::Simulate(float deltaTime) {
    if (_dispatching) {
        Log::Warning("PhysicsWorld: a physics step was asked for from inside a trigger callback and skipped");
        return;
    }
    if (!(std::isfinite(deltaTime) && deltaTime >= 0)) deltaTime = 0;
    Integrate(deltaTime);
    Depenetrate();
    ContactPass();
}

void PhysicsWorld::Integrate(float dt) {
    using C = RigidbodyConstraints;
    for (Rigidbody* body : _bodies) {
        Transform& t = body->transform();
        Vector3 position = t.position();
        Quaternion rotation = t.rotation();
        bool moved = false, turned = false;
        if (!body->isKinematic) {
            Vector3 v = body->velocity;
            const float inverseMass = 1.0f / body->_mass;
            v += (body->_force * inverseMass + body->_acceleration + (body->useGravity ? gravity : Vector3{})) * dt;
            v += body->_impulse * inverseMass + body->_velocityChange;
            v *= 1.0f / (1.0f + std::max(0.0f, body->drag) * dt);
            v = Without(v, body->constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
            body->velocity = v;

            Vector3 w = body->angularVelocity * (1.0f / (1.0f + std::max(0.0f, body->angularDrag) * dt));
            w = Without(w, body->constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
            body->angularVelocity = w;

            moved = v.sqrMagnitude() > 0 && dt > 0;
            position += v * dt;
            const float speed = w.magnitude();
            turned = speed > 1e-7f && dt > 0;
            if (turned)
                rotation = (Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed) * rotation).normalized();
        }
        if (body->_hasTargetPosition) {
            position = body->_targetPosition;
            moved = true;
        }
        if (body->_hasTargetRotation) {
            rotation = body->_targetRotation;
            turned = true;
        }
        body->_force = body->_acceleration = body->_impulse = body->_velocityChange = Vector3{};
        body->_hasTargetPosition = body->_hasTargetRotation = false;
        // A body at rest leaves its transform alone (and its children's cached placement valid).
        if (turned) t.SetRotation(rotation);
        if (moved) t.SetPosition(position);
    }
}

void PhysicsWorld::Depenetrate() {
    _solids.clear();
    _pushed.clear();
    for (const Member& m : _colliders) {
        Collider* c = m.collider;
        if (c->isTrigger || c->_movesItself) continue;
        if (Rigidbody* body = c->attachedRigidbody()) {
            if (!body->isKinematic && body->_registered) _pushed.push_back({c, body});
        } else {
            const WorldShape shape = c->worldShape();
            _solids.push_back({shape, shape.bounds()});
        }
    }
    if (_pushed.empty() || _solids.empty()) return;
    using C = RigidbodyConstraints;
    for (const Pushed& p : _pushed) {
        Transform& t = p.body->transform();
        WorldShape shape = p.collider->worldShape();
        Vector3 total;
        for (int pass = 0; pass < kSolverPasses; ++pass) {
            bool moved = false;
            for (const Solid& s : _solids) {
                if (!shape.bounds().Intersects(s.bounds)) continue;
                const auto hit = Penetrate(shape, s.shape);
                if (!hit || hit->depth <= 0) continue;
                const Vector3 push = Without(hit->normal * hit->depth, p.body->constraints, C::FreezePositionX,
                                             C::FreezePositionY, C::FreezePositionZ);
                if (push.sqrMagnitude() <= 0) continue;
                shape = shape.Translated(push);
                total += push;
                moved = true;
                const float into = Vector3::Dot(p.body->velocity, hit->normal);
                if (into < 0) p.body->velocity -= hit->normal * into;
            }
            if (!moved) break;
        }
        if (total.sqrMagnitude() > 0) t.SetPosition(t.position() + total);
    }
}

PhysicsWorld::CharacterMove PhysicsWorld::MoveCharacter(CharacterController& controller, Vector3 motion) {
    const WorldShape start = controller.worldShape();
    // Everything solid near the path, the controller's own hierarchy aside.
    Bounds reach = start.bounds();
    const Bounds end = start.Translated(motion).bounds();
    reach.Encapsulate(end.min());
    reach.Encapsulate(end.max());
    reach.extents += Vector3::one() * (start.radius + kContactOffset);
    _solids.clear();
    const Transform& own = controller.transform();
    for (const Member& m : _colliders) {
        Collider* c = m.collider;
        if (c->isTrigger || c == &controller || c->transform().IsChildOf(own)) continue;
        const WorldShape shape = c->worldShape();
        const Bounds b = shape.bounds();
        if (b.Intersects(reach)) _solids.push_back({shape, b});
    }

    const float cosLimit = std::cos(Mathf::Clamp(controller.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const float pieceLength = std::max(start.radius * 0.5f, 1e-3f);
    const int pieces = static_cast<int>(std::clamp(std::ceil(motion.magnitude() / pieceLength), 1.0f, 256.0f));
    Vector3 piece = motion / static_cast<float>(pieces);
    CharacterMove result;
    Vector3 offset;
    for (int i = 0; i < pieces; ++i) {
        offset += piece;
        for (int pass = 0; pass < kSolverPasses; ++pass) {
            bool moved = false;
            for (const Solid& s : _solids) {
                const auto hit = Penetrate(start.Translated(offset), s.shape, kContactOffset);
                if (!hit) continue;
                const float up = hit->normal.y;
                result.flags = result.flags | (up >= cosLimit    ? CollisionFlags::Below
                                               : up <= -cosLimit ? CollisionFlags::Above
                                                                 : CollisionFlags::Sides);
                if (hit->depth <= 0) continue;
                // A face too steep to stand on is a wall: pushed out of it and sliding along it,
                // the character never gains height.
                Vector3 normal = hit->normal;
                if (up > 0 && up < cosLimit) {
                    const Vector3 across{normal.x, 0, normal.z};
                    if (across.sqrMagnitude() > 1e-12f) normal = across.normalized();
                }
                offset += normal * hit->depth;
                moved = true;
                // Slide: the rest of the motion loses the part that runs into the surface.
                const float into = Vector3::Dot(piece, normal);
                if (into < 0) piece -= normal * into;
            }
            if (!moved) break;
        }
    }
    Transform& t = controller.transform();
    t.SetPosition(t.position() + offset);
    result.displacement = offset;
    return result;
}

// --- Contacts --------------------------------------------------------------------------------

void PhysicsWorld::ContactPass() {
    if (_dispatching) {
        Log::Warning("PhysicsWorld: a contact pass was asked for from inside a trigger callback and skipped");
        return;
    }
    FindPairs();
    Dispatch();
}

void PhysicsWorld::FindPairs() {
    detail::Broadphase& broadphase = *_broadphase;
    // Colliders and their transforms lie all over the heap: both are asked for from memory a few
    // colliders ahead of their turn, through pointers kept here, so that no read waits on another.
    // Most colliders lie still: their shape and box are kept from the pass that made them, and a
    // shape is made anew only when the transform has moved (or a parent has) or the collider's
    // settings have changed. The moved flags are cleared once every collider has read them, since
    // several colliders may share a transform.
    constexpr std::size_t kAhead = 32;
    const std::size_t count = _colliders.size();
    broadphase.Resize(count);
    _reshaped.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const Member& ahead = _colliders[i + kAhead];
            // What a still collider's turn reads: its trigger flag and the settings beside it. One
            // that moved at the last pass will likely move again and have its shape made anew,
            // which reads the whole of it and of its transform.
            if (ahead.reshaped) {
                Prefetch(ahead.collider, sizeof(BoxCollider));
                Prefetch(ahead.transform, sizeof(Transform));
            } else {
                Prefetch(&ahead.collider->isTrigger, sizeof(Collider::ShapeSettings) + 8);
                ahead.transform->PrefetchMoved();
            }
        }
        Member& m = _colliders[i];
        Collider* c = m.collider;
        // Refreshed here rather than at the first event, so that a scene that has settled finds
        // every list ready.
        if (m.listenersStale) ListenersOf(*c);
        if (m.trigger != c->isTrigger) m.trigger = _filters[i].trigger = c->isTrigger;
        const Collider::ShapeSettings settings = m.settings(*c);
        const bool reshape = m.shapeStale || m.transform->moved() || settings != _settings[i];
        m.reshaped = reshape;
        if (reshape) {
            _settings[i] = settings;
            _shapes[i] = c->worldShape();
            m.shapeStale = false;
            _reshaped.push_back(m.transform);
        }
        // The broadphase keeps each box from the pass that set it. Two static colliders never
        // report, so it keeps those apart.
        if (reshape || !m.placed) {
            broadphase.Set(i, ToAabb(_shapes[i].bounds()), _filters[i].body == nullptr, m.registration);
            m.placed = true;
        }
    }
    _staleMarksAtPass = _staleMarks;
    for (const Transform* t : _reshaped) t->ClearMoved();
    KeepRoom(_reshaped);
    broadphase.Build();
    auto wanted = [this](std::uint32_t i, std::uint32_t j) {
        const Filter& a = _filters[i];
        const Filter& b = _filters[j];
        // A trigger on one side, a body on one side, two different bodies, two objects.
        return (a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body && a.object != b.object;
    };
    // The candidates first, then their filters and shapes: those of a candidate some candidates
    // ahead are asked for from memory while one is tested, where testing each as the broadphase
    // hands it out would wait on every static partner's.
    _candidates.clear();
    auto any = [](std::uint32_t, std::uint32_t) { return true; };
    auto collect = [this](std::uint32_t i, std::uint32_t j) { _candidates.push_back({i, j}); };
    if (useAllPairs)
        broadphase.ForEachPairBruteForce(any, collect);
    else
        broadphase.ForEachPair(any, collect);
    _found.clear();
    constexpr std::size_t kFiltersAhead = 16, kShapesAhead = 8;
    for (std::size_t k = 0; k < _candidates.size(); ++k) {
        if (k + kFiltersAhead < _candidates.size()) {
            const Candidate& ahead = _candidates[k + kFiltersAhead];
            Prefetch(&_filters[ahead.i], sizeof(Filter));
            Prefetch(&_filters[ahead.j], sizeof(Filter));
        }
        if (k + kShapesAhead < _candidates.size()) {
            const Candidate& ahead = _candidates[k + kShapesAhead];
            Prefetch(&_shapes[ahead.i], sizeof(WorldShape));
            Prefetch(&_shapes[ahead.j], sizeof(WorldShape));
            Prefetch(&_colliders[ahead.j], sizeof(Member));
        }
        const auto [i, j] = _candidates[k];
        if (!wanted(i, j) || !Overlaps(_shapes[i], _shapes[j])) continue;
        const Member& a = _colliders[i];
        const Member& b = _colliders[j];
        if (a.registration < b.registration)
            _found.push_back({a.registration, b.registration, a.collider, b.collider});
        else
            _found.push_back({b.registration, a.registration, b.collider, a.collider});
    }
    KeepRoom(_candidates);
    SortFound();
}

void PhysicsWorld::SortFound() {
    // By hi, then (stably) by lo, a byte at a time over the bytes that registrations use: linear
    // in the pairs, where a comparison sort costs more per pair the more pairs there are.
    const int bytes = (std::bit_width(_nextRegistration) + 7) / 8;
    _sortScratch.resize(_found.size());
    for (const bool byLo : {false, true})
        for (int byte = 0; byte < bytes; ++byte) {
            const int shift = 8 * byte;
            auto digit = [byLo, shift](const Pair& p) { return ((byLo ? p.lo : p.hi) >> shift) & 0xff; };
            std::array<std::uint32_t, 257> starts{};
            for (const Pair& p : _found) ++starts[digit(p) + 1];
            for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
            for (const Pair& p : _found) _sortScratch[starts[digit(p)]++] = p;
            _found.swap(_sortScratch);
        }
    assert(std::is_sorted(_found.begin(), _found.end()) && "pairs out of order");
}

void PhysicsWorld::Link(Collider& a, Collider& b) {
    auto push = [this](Collider& c, Collider* other) {
        std::uint32_t node = _freeContact;
        if (node != Collider::kNoContact) {
            _freeContact = _contactNodes[node].next;
        } else {
            node = static_cast<std::uint32_t>(_contactNodes.size());
            _contactNodes.emplace_back();
        }
        _contactNodes[node] = {other, c._firstContact};
        c._firstContact = node;
    };
    push(a, &b);
    push(b, &a);
}

void PhysicsWorld::Drop(Collider& c, const Collider& other) {
    for (std::uint32_t* link = &c._firstContact; *link != Collider::kNoContact; link = &_contactNodes[*link].next) {
        const std::uint32_t node = *link;
        if (_contactNodes[node].other != &other) continue;
        *link = _contactNodes[node].next;
        _contactNodes[node].next = _freeContact;
        _freeContact = node;
        return;
    }
    assert(false && "contact lists out of step");
}

void PhysicsWorld::Unlink(Collider& a, Collider& b) {
    Drop(a, b);
    Drop(b, a);
}

void PhysicsWorld::Dispatch() {
    // Compare with the pairs of the last pass, both sorted: exits first, then enters, then stays.
    // The pairs that have ended since the last pass are passed over without a word.
    _events.clear();
    std::sort(_ended.begin(), _ended.end());
    auto ended = [this](const Pair& p) {
        return !_ended.empty() && (std::binary_search(_ended.begin(), _ended.end(), p.lo) ||
                                   std::binary_search(_ended.begin(), _ended.end(), p.hi));
    };
    _known.assign(_found.size(), 0);
    std::size_t i = 0, j = 0;
    while (i < _pairs.size()) {
        if (j < _found.size() && _found[j] < _pairs[i]) {
            ++j;
        } else if (j < _found.size() && _found[j] == _pairs[i]) {
            _known[j] = 1;
            ++i;
            ++j;
        } else {
            const Pair& p = _pairs[i++];
            if (ended(p)) continue;
            Unlink(*p.a, *p.b);
            _events.push_back({EventKind::Exit, p.a, p.b, p.lo, p.hi});
        }
    }
    for (const EventKind kind : {EventKind::Enter, EventKind::Stay})
        for (std::size_t k = 0; k < _found.size(); ++k) {
            if ((_known[k] != 0) != (kind == EventKind::Stay)) continue;
            const Pair& p = _found[k];
            if (kind == EventKind::Enter) Link(*p.a, *p.b);
            _events.push_back({kind, p.a, p.b, p.lo, p.hi});
        }
    _pairs.swap(_found);
    _ended.clear();
    _endedSincePass = 0;

    // Callbacks may switch colliders off or destroy them: each call first checks that both
    // colliders are still in the world under the registration the event saw.
    // The colliders of an event some events ahead are asked for from memory: telling reads their
    // listeners, which lie all over the heap.
    _dispatching = true;
    constexpr std::size_t kEventsAhead = 8;
    for (std::size_t k = 0; k < _events.size(); ++k) {
        if (k + kEventsAhead < _events.size()) {
            const Event& ahead = _events[k + kEventsAhead];
            Prefetch(ahead.a, sizeof(Collider));
            Prefetch(ahead.b, sizeof(Collider));
        }
        const Event& e = _events[k];
        if (Current(e.registrationA) && Current(e.registrationB)) Tell(e, true);
        if (Current(e.registrationA) && Current(e.registrationB)) Tell(e, false);
    }
    _dispatching = false;
    _events.clear();
    // Room for half as much again as this pass needed, so that the counts of a settled scene,
    // which wander a little from step to step, find their buffers grown.
    KeepRoom(_pairs);
    KeepRoom(_found, _pairs.size());
    KeepRoom(_sortScratch, _pairs.size());
    KeepRoom(_known, _pairs.size());
    KeepRoom(_events, _pairs.size() * 2);
    KeepRoom(_contactNodes);
}

bool PhysicsWorld::Current(std::uint64_t registration) const {
    // Ended here if anywhere: every registration that ends (the collider switched off, destroyed
    // or moved off a body) is listed as it ends, and _ended was emptied as the dispatch began.
    return _ended.empty() || std::find(_ended.begin(), _ended.end(), registration) == _ended.end();
}

bool PhysicsWorld::Listens(Collider& c, const Component* component) {
    const auto& listeners = ListenersOf(c);
    return std::any_of(listeners.begin(), listeners.end(),
                       [component](const Collider::Listener& l) { return l.component == component; });
}

const std::vector<Collider::Listener>& PhysicsWorld::ListenersOf(Collider& c) {
    const bool registered = c._registration != 0;
    // Every list is fresh after a pass until one is marked again: the mark itself is then read.
    if (registered && (_staleMarks == _staleMarksAtPass || !_colliders[c._slot].listenersStale)) return c._listeners;
    // The listeners on the collider's object, then those on the object of the body it belongs
    // to, when that is a parent.
    c._listeners.clear();
    auto gather = [&c](const GameObject& go) {
        for (const auto& component : go.components())
            if (auto* listener = dynamic_cast<TriggerListener*>(component.get()))
                c._listeners.push_back({component.get(), listener});
    };
    gather(c.gameObject());
    if (!c._movesItself && c._body && &c._body->gameObject() != &c.gameObject()) gather(c._body->gameObject());
    if (registered) _colliders[c._slot].listenersStale = false;
    return c._listeners;
}

void PhysicsWorld::Tell(const Event& e, bool sideA) {
    Collider& self = sideA ? *e.a : *e.b;
    // A snapshot: callbacks may add and remove listeners. While nothing has been destroyed since
    // it was taken, every listener in it is alive; after that, those still on the collider's
    // list are (its list is refreshed when a listener goes).
    const std::size_t first = _receivers.size();
    for (const Collider::Listener& l : ListenersOf(self)) _receivers.push_back({l.component, l.listener});
    const std::uint64_t destroyed = detail::s_destroyedObjects;

    for (std::size_t k = first; k < _receivers.size(); ++k) {
        if (!Current(e.registrationA) || !Current(e.registrationB)) break;
        Component* receiver = _receivers[k].component;
        if (detail::s_destroyedObjects != destroyed && !Listens(self, receiver)) continue;
        // As in mainstream engines, a switched-off component on an active object still hears:
        // it may switch itself on in response.
        if (!receiver->gameObject().activeInHierarchy()) continue;
        TriggerListener* listener = _receivers[k].listener;
        Collider& other = sideA ? *e.b : *e.a;
        GuardedCall(HookName(static_cast<int>(e.kind)), receiver, [&] {
            switch (e.kind) {
                case EventKind::Enter:
                    listener->OnTriggerEnterWith(other, self);
                    break;
                case EventKind::Stay:
                    listener->OnTriggerStayWith(other, self);
                    break;
                case EventKind::Exit:
                    listener->OnTriggerExitWith(other, self);
                    break;
            }
        });
    }
    _receivers.resize(first);
}

void PhysicsWorld::EndContacts(Collider& c, std::uint64_t registration) {
    _ended.push_back(registration);
    while (c._firstContact != Collider::kNoContact) {
        Collider& other = *_contactNodes[c._firstContact].other;
        Unlink(c, other);
        ++_endedSincePass;
        for (const Collider::Listener& l : ListenersOf(c))
            _notices.push_back(
                {Handle<Component>(l.component), l.listener, Handle<Collider>(other), Handle<Collider>(c)});
        for (const Collider::Listener& l : ListenersOf(other))
            _notices.push_back(
                {Handle<Component>(l.component), l.listener, Handle<Collider>(c), Handle<Collider>(other)});
    }
}

void PhysicsWorld::TellEnded(std::size_t firstNotice) {
    // By index with a copy of each notice: a notice may end further contacts, which add theirs
    // behind and tell them before this loop goes on.
    for (std::size_t k = firstNotice; k < _notices.size(); ++k) {
        const Notice n = _notices[k];
        Component* receiver = n.receiver.get();
        Collider* other = n.other.get();
        Collider* own = n.own.get();
        if (!receiver || !other || !own || !receiver->gameObject().activeInHierarchy()) continue;
        GuardedCall("OnTriggerContactEnded", receiver, [&] { n.listener->OnTriggerContactEnded(*other, *own); });
    }
    _notices.resize(firstNotice);
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    if (a._registration == 0 || b._registration == 0) return false;
    for (std::uint32_t node = a._firstContact; node != Collider::kNoContact; node = _contactNodes[node].next)
        if (_contactNodes[node].other == &b) return true;
    return false;
}

}  // namespace engine
