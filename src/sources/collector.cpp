/*
 * Entering and staying contacts both go through InReach, which raises the flag, slows the player
 * and clears _isOutOfResource. Leaving a source just sets that mark, and Update counts from there;
 * with two sources in reach, the one that stays clears the mark again and cancels the count.
 */
#include "sources/collector.h"

#include "platform/core/time.h"
#include "platform/level/kinds.h"

void Collector::OnDynamicTriggerEnter(engine::Collider& other) { InReach(other); }

void Collector::OnDynamicTriggerStay(engine::Collider& other) { InReach(other); }

void Collector::OnDynamicTriggerExit(engine::Collider& other) {
    if (other.CompareTag("CottonPlant") || other.CompareTag("Sheep") || other.CompareTag("IronMine"))
        _isOutOfResource = true;
}

void Collector::InReach(const engine::Collider& source) {
    Players::PlayerController* player = PlayerController.get();
    engine::Animator* animator = player ? player->Animator.get() : nullptr;
    bool set = false;
    // Notes the source even when there is no animator, so the speed and the mark still follow.
    const auto raise = [&](int flag) {
        if (animator) animator->SetBool(flag, true);
        set = true;
    };
    if (source.CompareTag("CottonPlant"))
        raise(s_harvesting);
    else if (source.CompareTag("Sheep"))
        raise(s_cropping);
    if (source.CompareTag("IronMine")) raise(s_mining);
    if (!set) return;
    if (player) player->SpeedMultiplier = kHarvestingSpeed;
    _isOutOfResource = false;
}

void Collector::Update() {
    if (!_isOutOfResource) {
        _timer = 0;
        return;
    }
    _timer += engine::Time::deltaTime();
    if (_timer < kLeaveDelay) return;
    Players::PlayerController* player = PlayerController.get();
    if (engine::Animator* animator = player ? player->Animator.get() : nullptr) {
        animator->SetBool(s_harvesting, false);
        animator->SetBool(s_cropping, false);
        animator->SetBool(s_mining, false);
    }
    if (player) player->SpeedMultiplier = 1;
    // The mark stays set, so this reset repeats every 0.1 s until a source is in reach again.
    _timer = 0;
}

void Collector::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<Collector>("Collector").Field("PlayerController", &Collector::PlayerController);
}
