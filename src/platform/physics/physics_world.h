#pragma once
// The physics world of the running engine, made on first use: colliders register with it while
// active and enabled, bodies likewise. Each physics step (after the FixedUpdate hooks) it
//   1. integrates the bodies: gravity, forces, drag, constraints, then velocity over the step;
//   2. pushes non-kinematic bodies out of solid static colliders;
//   3. finds the overlapping pairs that report (at least one trigger, at least one side on a
//      body or a character controller, not both on the same body) and tells the listeners:
//      exits first, then enters, then stays.
// A pair ends silently when either collider leaves the world (switched off or destroyed), or
// when the body a collider moves with is switched off; if both still overlap when it comes
// back, the next step reports an enter. The listeners of both sides hear
// OnTriggerContactEnded at once instead of an exit.
//
// Each registered collider keeps its body, its listeners and its contacts, so that a step looks
// up no types and switching a body off touches only that body's colliders and their contacts.
// The engine tells the world when components come and go and when parents change.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape.h"

namespace engine {

namespace detail {
class Broadphase;
}

class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world.
    static PhysicsWorld& Get() { return Engine::Current().Service<PhysicsWorld>(); }

    Vector3 gravity{0, -9.81f, 0};  // m/s²
    // Tests every pair of colliders in place of the broadphase: a reference for tests and benchmarks.
    bool useAllPairs = false;

    // One physics step of `deltaTime` seconds; the engine runs it after the FixedUpdate hooks.
    void Simulate(float deltaTime);
    // Step 3 alone: finds the reporting pairs and tells the listeners.
    void ContactPass();

    std::size_t colliderCount() const { return _colliders.size(); }
    std::size_t bodyCount() const { return _bodies.size(); }
    // Reporting pairs that overlapped at the last contact pass and are still in the world.
    std::size_t contactCount() const { return _pairs.size() - _endedSincePass; }
    // Whether the last contact pass found a and b overlapping (and neither has left since).
    bool InContact(const Collider& a, const Collider& b) const;

    void Run(FrameStage stage) override;
    void OnComponentsChanged(GameObject& object, const Component& component) override;
    void OnParentChanged(GameObject& object) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    // Per registered collider, in the order of _colliders: what the contact pass reads of it
    // without going through the collider.
    struct Member {
        Collider* collider;
        const Transform* transform;  // the collider's own
        Collider::SettingsReader settings;
        std::uint64_t registration;
        bool listenersStale;  // the collider's list of listeners may have changed
        bool shapeStale;      // its kept shape is to be made anew whatever else says
        // The broadphase's box at this place is this collider's, under its registration and as
        // static or not.
        bool placed;
        bool reshaped;  // its shape was made anew at the last pass
        bool trigger;   // as in the collider's Filter, which is written only when it changes
    };
    // What decides whether two colliders may report, kept small: the pair loops read it for
    // every pair of neighbours. The body and the object follow SetBody; `trigger` is read at
    // each pass.
    struct Filter {
        const void* body;  // the Rigidbody or character controller the collider moves with; null: static
        const GameObject* object;
        bool trigger;
    };
    struct Pair {
        std::uint64_t lo, hi;  // registrations, lo < hi
        Collider* a;           // registered as lo
        Collider* b;
        auto operator<=>(const Pair& o) const { return lo != o.lo ? lo <=> o.lo : hi <=> o.hi; }
        bool operator==(const Pair& o) const { return lo == o.lo && hi == o.hi; }
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit };
    // The colliders are valid while their registrations have not ended (Current): a collider
    // leaves the world before it is destroyed.
    struct Event {
        EventKind kind;
        Collider *a, *b;
        std::uint64_t registrationA, registrationB;
    };

    struct Receiver {
        Component* component;
        TriggerListener* listener;
    };
    struct Notice {  // of a contact that ended without an exit
        Handle<Component> receiver;
        TriggerListener* listener;
        Handle<Collider> other, own;
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // The body has switched on: the colliders below it that it is now the nearest body of move
    // with it from now on.
    void Attach(Rigidbody& body);
    // The body is switching off: the colliders that moved with it end their pairs silently,
    // as if they had left the world, come back under a fresh registration and move with the
    // next body above, if any.
    void Detach(Rigidbody& body);
    // Moves the collider into the list of `body` (null: static).
    void SetBody(Collider& c, Rigidbody* body);
    void RefreshFilter(const Collider& c);
    // Ends every contact of `c`, which was registered as `registration`, without an exit; the
    // notices wait in _notices for TellEnded.
    void EndContacts(Collider& c, std::uint64_t registration);
    void TellEnded(std::size_t firstNotice);
    void MarkListenersStale(const Collider& c);
    // The listeners of `c`, refreshed first when they may have changed (always, for a collider
    // out of the world).
    const std::vector<Collider::Listener>& ListenersOf(Collider& c);
    // Calls f on every registered collider on `root` or below it.
    template <class F>
    void ForEachColliderBelow(GameObject& root, F&& f);
    // The contact lists: each collider's reporting pairs, kept in one pool of nodes.
    struct ContactNode {
        Collider* other;
        std::uint32_t next;
    };
    void Link(Collider& a, Collider& b);
    void Unlink(Collider& a, Collider& b);
    // Takes `other` out of the list of `c`.
    void Drop(Collider& c, const Collider& other);

    void Integrate(float deltaTime);
    void Depenetrate();
    void FindPairs();
    // Sorts _found by registrations.
    void SortFound();
    void Dispatch();
    void Tell(const Event& e, bool sideA);  // the listeners of side a (or b) hear about the other side
    struct CharacterMove {
        Vector3 displacement;
        CollisionFlags flags = CollisionFlags::None;
    };
    CharacterMove MoveCharacter(CharacterController& controller, Vector3 motion);
    // Whether the collider registered as `registration` at the start of the dispatch still is.
    bool Current(std::uint64_t registration) const;
    // Whether `component` is among the listeners of `c` now.
    bool Listens(Collider& c, const Component* component);

    Engine& _engine;
    std::uint64_t _nextRegistration = 1;
    // Listener lists marked stale (or registered so) so far, and as the last pass left them all
    // fresh.
    std::uint64_t _staleMarks = 0, _staleMarksAtPass = ~std::uint64_t{0};
    std::vector<Member> _colliders;
    std::vector<Filter> _filters;  // by place in _colliders
    std::vector<Rigidbody*> _bodies;

    // Sorted. Every pointer is registered under the pair's registrations, except in the pairs
    // of a registration listed in _ended, which have ended since the last pass.
    std::vector<Pair> _pairs;
    // Registrations that have ended since the last pass (in the pass's callbacks too).
    std::vector<std::uint64_t> _ended;
    std::size_t _endedSincePass = 0;  // pairs in _pairs that have ended since
    struct Candidate {
        std::uint32_t i, j;  // places in _colliders
    };
    std::vector<Candidate> _candidates;  // scratch of FindPairs: pairs whose boxes meet
    std::vector<Pair> _found;
    std::vector<Pair> _sortScratch;
    std::vector<unsigned char> _known;  // per found pair: it was in _pairs
    // By place in _colliders: each collider's world shape, kept from the pass that last made it
    // until the collider's transform has moved or its settings have changed.
    std::vector<WorldShape> _shapes;
    std::vector<Collider::ShapeSettings> _settings;  // what each kept shape was made from
    std::vector<const Transform*> _reshaped;         // scratch of FindPairs: whose moved flag to clear
    struct Solid {
        WorldShape shape;
        Bounds bounds;
    };
    struct Pushed {
        Collider* collider;
        Rigidbody* body;
    };
    std::vector<Solid> _solids;  // scratch of Depenetrate and MoveCharacter
    std::vector<Pushed> _pushed;
    std::vector<Event> _events;
    std::vector<ContactNode> _contactNodes;
    std::uint32_t _freeContact = Collider::kNoContact;
    std::vector<Receiver> _receivers;
    std::vector<Notice> _notices;
    std::unique_ptr<detail::Broadphase> _broadphase;
    std::size_t _room = 0;  // colliders the per-step lists have room for
    bool _dispatching = false;
};

}  // namespace engine
