#pragma once
// Scenes of zones and bodies for the physics tests, and a listener that writes every trigger
// callback it hears into a journal as "Listener.Enter(Other)".

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/trigger_listener.h"

namespace physics_test {

struct Journal {
    std::vector<std::string> lines;
    void Clear() { lines.clear(); }
};

class Probe : public engine::Component, public engine::TriggerListener {
public:
    explicit Probe(Journal* journal = nullptr) : _journal(journal) {}
    // Runs after the callback is written down; for callbacks that act on the world.
    std::function<void(const std::string& kind, engine::Collider& other)> react;

    void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }

private:
    void Note(const std::string& kind, engine::Collider& other) {
        if (_journal) _journal->lines.push_back(gameObject().name + "." + kind + "(" + other.gameObject().name + ")");
        if (react) react(kind, other);
    }
    Journal* _journal;
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    using Strings = std::vector<std::string>;
    Journal journal;

    engine::PhysicsWorld& World() { return Engine().Service<engine::PhysicsWorld>(); }
    // Exactly one physics step (the default step is 0.02 s).
    void Step() { Engine().Step(Engine().time().fixedDeltaTime); }
    Strings TakeLines() {
        Strings out = std::move(journal.lines);
        journal.Clear();
        return out;
    }

    // A static trigger box with a listener.
    engine::GameObject& Zone(const std::string& name, engine::Vector3 position, engine::Vector3 size = {2, 2, 2}) {
        auto& go = Engine().CreateObject(name);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        go.AddComponent<Probe>(&journal);
        return go;
    }
    // A kinematic body (it stays where it is put) with a solid sphere and a listener.
    engine::GameObject& Body(const std::string& name, engine::Vector3 position, float radius = 0.5f) {
        auto& go = Engine().CreateObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<engine::Rigidbody>().isKinematic = true;
        go.AddComponent<engine::SphereCollider>().radius = radius;
        go.AddComponent<Probe>(&journal);
        return go;
    }
};

}  // namespace physics_test
