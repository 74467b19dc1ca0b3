#pragma once
// Small scenes of resource sources made from their registered kinds: flat walkable ground, harvesting
// zones standing in for the player's and a worker's, and a clock of whole physics steps.

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "foundation/triggers/collider_cache.h"
#include "foundation/triggers/dynamic_trigger.h"
#include "levels/game_kinds.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/physics.h"
#include "sources/field_collector.h"

namespace sources_test {

using namespace engine;

// One frame is one physics step.
inline constexpr float kStep = 0.02f;

// Hears what the sources' dynamic triggers tell a zone.
class ZoneProbe : public DynamicTriggerListener {
public:
    int enters = 0, stays = 0, exits = 0;

    void OnDynamicTriggerEnter(Collider&) override { ++enters; }
    void OnDynamicTriggerStay(Collider&) override { ++stays; }
    void OnDynamicTriggerExit(Collider&) override { ++exits; }
};

// A worker's zone listener as the sources see it, cached under the zone's collider while enabled.
template <class TField>
class StandInCollector : public FieldCollector<TField> {
public:
    bool hasWorker = false;
    Handle<TField> field;

    bool HasWorker() const override { return hasWorker; }
    TField* WorkerField() const override { return field.get(); }

    void OnDynamicTriggerEnter(Collider&) override {}
    void OnDynamicTriggerStay(Collider&) override {}
    void OnDynamicTriggerExit(Collider&) override {}

protected:
    void OnEnable() override {
        CacheDictionaryShortcuts::Cache<FieldCollector<TField>>(this, *this->template GetComponent<Collider>());
    }
    void OnDisable() override {
        CacheDictionaryShortcuts::Throw<FieldCollector<TField>>(*this->template GetComponent<Collider>());
    }
};

class SourcesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        GameObject& ground = Engine().CreateObject("Ground");
        ground.AddComponent<NavMeshSurface>().size = {60, 0, 60};
    }

    // A harvesting zone on a body of its own (the character's, or a worker's) at `at`.
    GameObject& AddZone(const char* tag, Vector3 at, float radius = 0.8f) {
        GameObject& go = Engine().CreateObject(std::string(tag) + "Zone");
        go.tag = tag;
        go.transform().SetPosition(at);
        auto& body = go.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& zone = go.AddComponent<SphereCollider>();
        zone.isTrigger = true;
        zone.radius = radius;
        return go;
    }

    // A new template of a registered kind: its component T. Template references in it point to
    // the shared templates of their kinds.
    template <class T>
    T& Template(const char* kind) {
        return *Levels::GameKinds(Engine()).MakeTemplate(kind).template GetComponent<T>();
    }

    ZoneProbe& AddPlayerZone(Vector3 at) { return AddZone("Collector", at).AddComponent<ZoneProbe>(); }

    template <class TField>
    StandInCollector<TField>& AddWorkerZone(Vector3 at, bool hasWorker, TField* field) {
        auto& collector = AddZone("WorkerCollector", at).AddComponent<StandInCollector<TField>>();
        collector.hasWorker = hasWorker;
        collector.field = field;
        return collector;
    }

    void Steps(int n) { Engine().Run(n, kStep); }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
    static int Haptics() { return engine::Haptics::Count(HapticKind::LightImpact); }
};

}  // namespace sources_test
