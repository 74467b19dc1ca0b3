#pragma once
// A customer: a pooled walking agent (pool "Customer") that waits in a checkout's line, carries
// what it bought at ClothHoldPoint and vanishes when its body enters the zone tagged
// "ExitPoint": the clothing goes back to its pool, the customer to its own.

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/trigger_listener.h"
#include "sources/base_agent.h"

class Customer : public BaseAgent, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    static constexpr const char* kPoolName = "Customer";

    engine::Handle<engine::Transform> ClothHoldPoint;
    // Alternative models, all off in the template; one of each is switched on at creation.
    std::vector<engine::Handle<engine::GameObject>> TShirtList;
    std::vector<engine::Handle<engine::GameObject>> HairList;
    engine::Handle<engine::GameObject> Glasses;  // optional; on for about one customer in five

    // Picks this customer's look, once per customer object.
    void RandomCustomerVisual();

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The carried items being let go of, kept for its storage; empty between calls.
    std::vector<engine::Transform*> _carried;
};
