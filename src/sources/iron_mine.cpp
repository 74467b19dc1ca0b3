/*
 * Staying zones feed contact time into Strike, which uses _mineLevel as the index of the piece
 * being worked on and reports when one breaks, so that the caller throws the iron. Breaking the
 * last piece clears IsActive; Update then counts to RecoverDelay, resets the level through
 * RecoverIrons and opens the mine again. Unlike the timers, the level decides whether there is
 * anything left to strike.
 */
#include "sources/iron_mine.h"

#include "foundation/helpers/helper_functions.h"
#include "foundation/timing/delay_invoker.h"
#include "foundation/triggers/collider_cache.h"
#include "platform/core/time.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/tween/shortcuts.h"
#include "sources/field_collector.h"
#include "sources/iron.h"
#include "sources/iron_field.h"
#include "sources/resource_throw.h"

using Utility::HelperFunctions;

// Center and Radius are not copied, so they must be set on each new mine; the level, timers and
// strike count start at zero.
IronMine::IronMine(const IronMine& other)
    : Component(other),
      IronMineList(other.IronMineList),
      IronTemplate(other.IronTemplate),
      MineParticle(other.MineParticle),
      IronSpawnAmount(other.IronSpawnAmount),
      HitAmount(other.HitAmount),
      MineDelay(other.MineDelay),
      RecoverDelay(other.RecoverDelay),
      IsActive(other.IsActive) {}

void IronMine::Awake() { _triggerCollider = GetComponent<DynamicTrigger>(); }

void IronMine::OnEnable() {
    // The key is the collider on the trigger's object, looked up again in OnDisable, so both calls
    // must find the same one.
    if (engine::Collider* key = TriggerKey(_triggerCollider)) CacheDictionaryShortcuts::Cache(this, *key);
}

void IronMine::OnDisable() {
    if (engine::Collider* key = TriggerKey(_triggerCollider)) CacheDictionaryShortcuts::Throw<IronMine>(*key);
}

void IronMine::Update() {
    if (IsActive) return;
    _recoverTimer += engine::Time::deltaTime();
    if (_recoverTimer < RecoverDelay) return;
    // Resets the level before the trigger opens, so the first strike afterwards finds a piece to
    // work on.
    RecoverIrons();
    _recoverTimer = 0;
    if (DynamicTrigger* trigger = _triggerCollider.get()) trigger->SetEnabled(true);
    IsActive = true;
}

void IronMine::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag("Collector")) {
        if (!Strike(0.2f)) return;
        engine::Haptics::LightImpact();  // once per broken piece
        ResourceThrow::ThrowToGround(IronTemplate.get(), "Iron", IronSpawnAmount, transform().position(),
                                     ResourceThrow::ScatterRadius(Center, Radius, transform().position()));
        return;
    }
    if (!other.CompareTag("WorkerCollector")) return;
    // A worker mines only at its own field.
    if (!FieldCollector<IronField>::Serving(other, Center)) return;
    // Called after the field check, since Strike adds contact time even when it returns false. A
    // worker's strike shakes the mine at 0.6, the player's at 0.2.
    if (!Strike(0.6f)) return;
    ResourceThrow::ThrowToZone(IronTemplate.get(), "Iron", IronSpawnAmount, transform().position(), other.transform());
}

bool IronMine::Strike(float shakeStrength) {
    _mineTimer += engine::Time::fixedDeltaTime();
    if (_mineTimer < MineDelay) return false;
    _mineTimer = 0;
    // An empty list counts as spent from the start, which keeps the index below within the list.
    const int pieces = static_cast<int>(IronMineList.size());
    // Spent: nothing to break until regrowth.
    if (_mineLevel >= pieces) return false;

    ResourceThrow::ShakeHit(transform(), 0.3f, shakeStrength);
    // Taken before the level rises, so the particles and the disabling below concern the same
    // piece. The entry may be empty; the particles then play where they last were.
    engine::GameObject* piece = IronMineList[static_cast<std::size_t>(_mineLevel)].get();
    if (engine::ParticleSystem* particle = MineParticle.get()) {
        if (piece) particle->transform().SetPosition(piece->transform().position() + engine::Vector3::up());
        HelperFunctions::EnableGO(particle);
        particle->Play();
    }
    if (++_hitAmount < HitAmount) return false;

    // Strikes count per piece, so the next one starts from zero.
    _hitAmount = 0;
    HelperFunctions::DisableGO(piece);
    // With three pieces and HitAmount 2, strikes 2 and 4 break the first two pieces, and strike 6
    // raises the level to 3 and spends the mine.
    if (++_mineLevel >= pieces) {
        if (DynamicTrigger* trigger = _triggerCollider.get()) trigger->SetEnabled(false);
        IsActive = false;
    }
    return true;
}

void IronMine::RecoverIrons() {
    // The last piece is scheduled first, but all wait the same kRegrowDelay, so they return
    // together and not one by one.
    for (auto piece = IronMineList.rbegin(); piece != IronMineList.rend(); ++piece) {
        DelayInvoker::DODelay(kRegrowDelay, *this, [handle = *piece] {
            engine::GameObject* grown = handle.get();
            if (!grown) return;
            HelperFunctions::EnableGO(grown);
            engine::DOShakeScale(grown->transform(), 0.5f, 0.5f, 10, 90, true);
        });
    }
    // Takes effect at once, while the pieces themselves show only after the delay.
    _mineLevel = 0;
}

void IronMine::RegisterKind(engine::level::Kinds& kinds) {
    // HitAmount starts at 1, as each piece needs a strike to break; an IronSpawnAmount of 0 is
    // accepted.
    kinds.Register<IronMine>("IronMine")
        .Field("IronMineList", &IronMine::IronMineList)
        .Field("IronTemplate", &IronMine::IronTemplate)
        .Field("MineParticle", &IronMine::MineParticle)
        .Field("IronSpawnAmount", &IronMine::IronSpawnAmount, engine::level::Range{0, 10000})
        .Field("HitAmount", &IronMine::HitAmount, engine::level::Range{1, 10000})
        .Field("MineDelay", &IronMine::MineDelay, engine::level::Range{0, 10000})
        .Field("RecoverDelay", &IronMine::RecoverDelay, engine::level::Range{0, 10000});
}
