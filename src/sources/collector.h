#pragma once
// The listener on the player's harvesting zone (tag "Collector"): while a resource source is in
// reach it plays the character's harvesting animation of that source ("Harvesting" at a cotton
// plant, "Cropping" at a sheep, "Mining" at an iron mine) and slows the character to 0.75 of its
// speed. 0.1 s after the last source has left the zone, with none staying meanwhile, the three
// flags go off and the speed is back to normal, so that walking from one source to the next does
// not interrupt the animation.

#include "foundation/triggers/dynamic_trigger.h"
#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"

class Collector : public DynamicTriggerListener {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // Whose animation and speed it drives; set in the character's template.
    engine::Handle<Players::PlayerController> PlayerController;

    void OnDynamicTriggerEnter(engine::Collider& other) override;
    void OnDynamicTriggerStay(engine::Collider& other) override;
    void OnDynamicTriggerExit(engine::Collider& other) override;

protected:
    void Update() override;

private:
    static constexpr int s_harvesting = engine::Animator::StringToHash("Harvesting");
    static constexpr int s_cropping = engine::Animator::StringToHash("Cropping");
    static constexpr int s_mining = engine::Animator::StringToHash("Mining");
    static constexpr float kHarvestingSpeed = 0.75f;  // of the character's usual speed
    static constexpr float kLeaveDelay = 0.1f;        // seconds without a source before it stops

    void InReach(const engine::Collider& source);

    float _timer = 0;               // seconds since a source left the zone
    bool _isOutOfResource = false;  // a source has left and none has entered or stayed since
};
