#pragma once
// A small level for navigation tests: a ground rectangle, boxes, agents, and a clock that runs
// frames until something holds.

#include <functional>
#include <string>

#include "engine_fixture.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_avoidance.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"

namespace nav_test {

using namespace engine;

inline constexpr float kFrame = 1.0f / 60.0f;

inline NavMeshSurface& AddGround(Engine& e, Vector3 center, float sizeX, float sizeZ, std::string name = "Ground") {
    GameObject& go = e.CreateObject(std::move(name));
    go.transform().SetPosition(center);
    auto& s = go.AddComponent<NavMeshSurface>();
    s.size = {sizeX, 0, sizeZ};
    return s;
}

inline NavMeshObstacle& AddBox(Engine& e, Vector3 center, Vector3 size, std::string name = "Box") {
    GameObject& go = e.CreateObject(std::move(name));
    go.transform().SetPosition(center);
    auto& o = go.AddComponent<NavMeshObstacle>();
    o.size = size;
    return o;
}

inline NavMeshAgent& AddAgent(Engine& e, Vector3 at, std::string name = "Agent") {
    GameObject& go = e.CreateObject(std::move(name));
    go.transform().SetPosition(at);
    return go.AddComponent<NavMeshAgent>();
}

inline float Ground(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

class NavigationTest : public testing_support::EngineTest {
protected:
    Navigation& Nav() { return Engine().Service<Navigation>(); }

    // Runs frames until `done` holds or `seconds` pass; calls `each` after every frame. True
    // when `done` held.
    bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Engine().Step(kFrame);
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace nav_test
