/*
 * Keeps a queue of pooled customers in front of a checkout. A timer in Update adds customers at
 * the back, and PopCustomer takes them from the front. Places follow from the index in
 * CustomerList alone, so SetCustomerPositions has to run after the list changes.
 */
#include "shop/customer_line.h"

#include <stdexcept>

#include "foundation/pooling/pool_shortcuts.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/level/kinds.h"
#include "shop/development_shortcuts.h"

using engine::Vector3;

// CustomerList and _spawnTimer keep their defaults: two lines holding the same customers would
// send them to different places. A new editor field must be added here, or clones lose it.
CustomerLine::CustomerLine(const CustomerLine& other)
    : Component(other),
      CustomerTemplate(other.CustomerTemplate),
      LineLength(other.LineLength),
      InitialSpacing(other.InitialSpacing),
      Spacing(other.Spacing),
      CustomerSpawnDelay(other.CustomerSpawnDelay),
      SpawnPoint(other.SpawnPoint),
      ExitPoint(other.ExitPoint) {}

void CustomerLine::Update() {
    std::erase_if(CustomerList, [](const engine::Handle<Customer>& c) { return !c; });
    // Tested before this frame's time is added: with a delay of 1 and frames of 0.25 the first
    // attempt comes on the fifth update. A full line uses up its attempt too, so a freed place may
    // wait up to a whole delay.
    if (_spawnTimer >= CustomerSpawnDelay) {
        SpawnCustomer();
        SetCustomerPositions();
        _spawnTimer = 0;
    }
    _spawnTimer += engine().time().deltaTime;
    if constexpr (Shop::kDevelopmentShortcuts) {
        const engine::Input& input = engine().input();
        if (input.GetKeyDown(engine::KeyCode::A)) {
            SpawnCustomer();
            SetCustomerPositions();
        }
        if (input.GetKeyDown(engine::KeyCode::B) && !CustomerList.empty()) {
            PopCustomer();
            SetCustomerPositions();
        }
    }
}

void CustomerLine::SpawnCustomer() {
    if (static_cast<int>(CustomerList.size()) >= LineLength || !CustomerTemplate) return;
    const Vector3 at = SpawnPoint ? SpawnPoint->position() : transform().position();
    Customer* customer = Pooling::PoolShortcuts::Retrieve(CustomerTemplate.get(), Customer::kPoolName, at);
    if (!customer) return;
    customer->transform().SetParent(nullptr, true);
    CustomerList.emplace_back(customer);
}

void CustomerLine::SetCustomerPositions() {
    const Vector3 forward = transform().forward();
    for (std::size_t i = 0; i < CustomerList.size(); ++i) {
        if (Customer* customer = CustomerList[i].get())
            customer->SetDestination(
                transform().position() + forward * (InitialSpacing + Spacing * static_cast<float>(i)), "Move");
    }
}

Customer* CustomerLine::PopCustomer() {
    if (CustomerList.empty()) throw std::out_of_range(Name() + ": PopCustomer on an empty line");
    // Null if the customer's object has gone since the last Update; its entry is still removed and
    // null is returned.
    Customer* front = CustomerList.front().get();
    CustomerList.erase(CustomerList.begin());
    if (front) {
        if (front->Animator) front->Animator->SetBool(s_hold, true);
        // Without an ExitPoint the customer is sent to where it already stands.
        front->SetDestination(ExitPoint ? ExitPoint->position() : front->transform().position(), "Move");
    }
    SetCustomerPositions();
    return front;
}

void CustomerLine::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<CustomerLine>("CustomerLine")
        .Field("CustomerTemplate", &CustomerLine::CustomerTemplate)
        .Field("LineLength", &CustomerLine::LineLength, engine::level::Range{0, 1000})
        .Field("InitialSpacing", &CustomerLine::InitialSpacing)
        .Field("Spacing", &CustomerLine::Spacing)
        .Field("CustomerSpawnDelay", &CustomerLine::CustomerSpawnDelay, engine::level::Range{0, 10000})
        .Field("SpawnPoint", &CustomerLine::SpawnPoint)
        .Field("ExitPoint", &CustomerLine::ExitPoint);
}
