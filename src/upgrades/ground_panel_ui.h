#pragma once
// The ground square of a spot that the player steps on: its filling brightens while the player is
// on it and dims again when the player leaves (over 1 s each), and its dashed outline crawls round
// the square once per second while the player stands there.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"
#include "platform/shapes/shapes.h"

class GroundPanelUI : public engine::Component, public engine::TriggerListener {
public:
    static constexpr float kOnAlpha = 150.0f / 255.0f;
    static constexpr float kOffAlpha = 75.0f / 255.0f;

    engine::Handle<engine::FilledRectangle> Background;
    engine::Handle<engine::DashedRectangle> Frame;

    GroundPanelUI() = default;
    GroundPanelUI(const GroundPanelUI& other) : Component(other), Background(other.Background), Frame(other.Frame) {}

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void FadeTo(float alpha);

    engine::Handle<engine::BoxCollider> _triggerCollider;
};
