#pragma once
// A checkout's cash pile: bills thrown by sales land on it and lie in a grid that grows upward
// layer by layer; while the player stands on it (and it is collectable) every CashCollectDelay
// seconds all bills fly off, newest first, each raising CoinUI::OnCoinCollect with CashValue
// (or, while no counter listens, crediting the balance at once).
//
// A collection raises its bills 0.05 s apart. Those not yet raised when the app quits are raised
// at once, and a scene load does not drop them (they run after it, with the place the bill was
// collected from), so every collected bill reaches the counter exactly once.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/trigger_listener.h"
#include "shop/cash.h"
#include "shop/glide.h"

class CashStack : public engine::Component, public engine::TriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    CashStack() = default;
    // A copy (a clone) takes the editor values and starts with an empty pile.
    CashStack(const CashStack& other);

    std::vector<engine::Handle<Cash>> CashList;  // in arrival order
    engine::Handle<Cash> CashTemplate;
    // Whole numbers, both at least 1: bills per row along world x (x) and along world z (y).
    engine::Vector2 StackSize{2, 3};
    engine::Vector2 StackDistanceModifier{0.6f, 0.35f};  // world units along x (x) and z (y)
    float StackHeightModifier = 0.1f;                    // world units per layer
    float CashValue = 5;                                 // money per bill
    float CashCollectDelay = 0.5f;                       // seconds on the pile between two collections
    bool Collectable = true;

    // Bills collected from every pile since the engine started (index 0).
    static inline engine::EngineScoped<std::array<long long, 1>> Collected;

    // One bill flies from 1 unit above `position` onto the pile.
    void AddCash(engine::Vector3 position);
    // Every bill leaves the pile and its value goes to the counter.
    void CollectAllCash();
    // The grid layout, each frame.
    void SetStackPositions();

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnApplicationQuit() override;

private:
    // A collected bill whose coin has not been raised yet.
    struct PendingCoin {
        engine::Handle<Cash> bill;
        engine::Vector3 position;  // where it lay when collected
        float value = 0;
        bool raised = false;
    };
    static void Raise(PendingCoin& pending);

    static constexpr std::size_t kBillsKept = 64;  // bills a pile has room for from the start

    engine::Vector3 Place(int k) const;

    float _collectTimer = 0;  // seconds towards the next collection; kept across visits
    std::vector<std::shared_ptr<PendingCoin>> _pending;
    std::vector<std::shared_ptr<PendingCoin>> _spareCoins;  // raised and held by nothing else
    Glide _glide{0.5f};
};
