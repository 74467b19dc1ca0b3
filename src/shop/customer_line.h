#pragma once
// The line of customers in front of a checkout: its own position and forward direction define
// it, place i (0 = front) lying InitialSpacing + Spacing x i ahead. Every CustomerSpawnDelay
// seconds a customer from the pool "Customer" walks in from SpawnPoint while the line is shorter
// than LineLength; served customers walk to ExitPoint.

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"
#include "shop/customer.h"

class CustomerLine : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    CustomerLine() = default;
    // A copy (a clone) takes the editor values and starts with an empty line.
    CustomerLine(const CustomerLine& other);

    std::vector<engine::Handle<Customer>> CustomerList;  // front first
    engine::Handle<Customer> CustomerTemplate;
    int LineLength = 4;
    float InitialSpacing = 0.3f;   // world units to the front place; below 0.5 so that sales happen
    float Spacing = 1.2f;          // world units between neighbouring places
    float CustomerSpawnDelay = 1;  // seconds between two spawn attempts
    engine::Handle<engine::Transform> SpawnPoint;
    engine::Handle<engine::Transform> ExitPoint;

    // One customer at SpawnPoint, appended, while the line is shorter than LineLength.
    void SpawnCustomer();
    // Sends the front customer away carrying its purchase; the line must not be empty.
    Customer* PopCustomer();
    // Sends every customer to its place.
    void SetCustomerPositions();

protected:
    void Update() override;

private:
    static inline const int s_hold = engine::Animator::StringToHash("Hold");

    float _spawnTimer = 0;  // seconds towards the next spawn attempt
};
