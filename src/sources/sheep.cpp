/*
 * Runs a shearing cycle on contact time and a walking cycle on standing time. A staying zone feeds
 * Hit, which counts hits and returns an index once a tuft comes off; only then does the trigger
 * handler throw wool. When the last tuft goes, IsActive turns false and the trigger goes off, and
 * Update counts toward RecoverWools, which turns both back on. Walking needs Field, and the worker
 * check and the scatter need Center, which the pasture sets after spawning.
 */
#include "sources/sheep.h"

#include "foundation/grid/grid_fields.h"
#include "foundation/helpers/helper_functions.h"
#include "foundation/timing/delay_invoker.h"
#include "foundation/triggers/collider_cache.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/tween/shortcuts.h"
#include "sources/field_collector.h"
#include "sources/resource_throw.h"
#include "sources/sheep_field.h"
#include "sources/wool.h"

using Utility::HelperFunctions;

// The private state, Field, Center and Radius are left out: Awake prepares the timers and tufts,
// and the pasture assigns the other three.
Sheep::Sheep(const Sheep& other)
    : BaseAgent(other),
      WoolList(other.WoolList),
      WoolTemplate(other.WoolTemplate),
      CropParticle(other.CropParticle),
      CropDelay(other.CropDelay),
      RecoverDelay(other.RecoverDelay),
      WoolSpawnAmount(other.WoolSpawnAmount),
      HitAmount(other.HitAmount),
      MoveDelayRange(other.MoveDelayRange),
      IsActive(other.IsActive) {}

void Sheep::Awake() {
    BaseAgent::Awake();
    _currentWoolList = WoolList;
    _cropTimer = CropDelay;  // the first contact hits at once
    // The range {2, 5} yields 2, 3 or 4. Timer and delay start equal, so the first standing frame
    // pushes the timer past the delay and the next Update orders a walk.
    _moveDelay = _moveTimer = static_cast<float>(engine::Random::Range(MoveDelayRange.x, MoveDelayRange.y));
    _triggerCollider = GetComponent<DynamicTrigger>();
}

void Sheep::OnEnable() {
    // The trigger's collider is the key under which the sheep is looked up; OnDisable must remove
    // the same key.
    if (engine::Collider* key = TriggerKey(_triggerCollider)) CacheDictionaryShortcuts::Cache(this, *key);
}

void Sheep::OnDisable() {
    if (engine::Collider* key = TriggerKey(_triggerCollider)) CacheDictionaryShortcuts::Throw<Sheep>(*key);
}

void Sheep::Update() {
    BaseAgent::Update();
    const float dt = engine::Time::deltaTime();
    if (_moveTimer > _moveDelay) {
        _moveTimer = 0;
        _moveDelay = static_cast<float>(engine::Random::Range(MoveDelayRange.x, MoveDelayRange.y));
        if (SheepField* field = Field.get())
            SetDestination(field->GetUpdateRandomEmptyGrid(transform().position())->WorldPosition, "Move");
    }
    // The standing time counts only while the sheep stands.
    if (Animator && !Animator->GetBool(s_move)) _moveTimer += dt;
    if (!IsActive) {
        _recoverTimer += dt;
        if (_recoverTimer >= RecoverDelay) {
            RecoverWools();
            _recoverTimer = 0;
        }
    }
}

void Sheep::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag("Collector")) {
        // Index 0 is a valid tuft, so only a negative result means that nothing came off.
        if (Hit(true) < 0) return;
        ResourceThrow::ThrowToGround(WoolTemplate.get(), "Wool", WoolSpawnAmount, transform().position(),
                                     ResourceThrow::ScatterRadius(Center, Radius, transform().position()));
        return;
    }
    if (!other.CompareTag("WorkerCollector")) return;
    // A worker shears only sheep of its own pasture.
    if (!FieldCollector<SheepField>::Serving(other, Center)) return;
    // The pasture check comes before Hit, so a worker from elsewhere adds no contact time.
    if (Hit(false) < 0) return;
    ResourceThrow::ThrowToZone(WoolTemplate.get(), "Wool", WoolSpawnAmount, transform().position(), other.transform());
}

void Sheep::OnTriggerExit(engine::Collider& other) {
    // A worker's zone leaving does not restart the sheep.
    if (other.CompareTag("Collector")) StartMovement();
}

int Sheep::Hit(bool byPlayer) {
    // Contact is counted in physics steps, hence fixedDeltaTime. Two zones staying at once both
    // add to this timer and halve the wait.
    _cropTimer += engine::Time::fixedDeltaTime();
    if (_cropTimer < CropDelay) return -1;
    _cropTimer = 0;
    // Bare until regrowth: nothing to cut.
    if (_currentWoolList.empty()) return -1;

    StopMovement();
    if (engine::Animator* animator = Animator.get()) {
        HelperFunctions::ToggleBool(*animator, s_idle);
        animator->SetTrigger(s_jump);
    }
    if (byPlayer) engine::Haptics::LightImpact();
    ResourceThrow::ShakeHit(transform(), 0.3f, 0.2f);

    // The tuft is drawn anew on each hit, so with HitAmount 3 the effect may show at three
    // different tufts, and the one drawn on the third hit comes off.
    const int k = engine::Random::Range(0, static_cast<int>(_currentWoolList.size()));
    engine::GameObject* tuft = _currentWoolList[static_cast<std::size_t>(k)].get();
    if (engine::ParticleSystem* particle = CropParticle.get()) {
        if (tuft) particle->transform().SetPosition(tuft->transform().position());
        HelperFunctions::EnableGO(particle);
        particle->Play();
    }

    if (++_hitAmount < HitAmount) return -1;
    _hitAmount = 0;
    HelperFunctions::DisableGO(tuft);
    // WoolList still holds the tuft, which is how RecoverWools finds it again.
    _currentWoolList.erase(_currentWoolList.begin() + k);
    if (_currentWoolList.empty()) {
        StartMovement();
        if (DynamicTrigger* trigger = _triggerCollider.get()) trigger->SetEnabled(false);
        IsActive = false;
    }
    return k;
}

void Sheep::RecoverWools() {
    for (const auto& tuft : WoolList) {
        // The tufts rejoin _currentWoolList 0.25 s after the trigger and IsActive come back on; a
        // hit in between finds the list empty and returns -1. The handle is tested after the wait
        // because the tuft may be gone by then.
        DelayInvoker::DODelay(kRegrowDelay, *this, [this, tuft] {
            engine::GameObject* grown = tuft.get();
            if (!grown) return;
            HelperFunctions::EnableGO(grown);
            engine::DOShakeScale(grown->transform(), 0.75f, 0.75f, 10, 90, true);
            _currentWoolList.push_back(tuft);
        });
    }
    if (engine::Animator* animator = Animator.get()) {
        HelperFunctions::ToggleBool(*animator, s_idle);
        animator->SetTrigger(s_jump);
    }
    if (DynamicTrigger* trigger = _triggerCollider.get()) trigger->SetEnabled(true);
    // Ends the count in Update, which would otherwise call this again and add the tufts a second
    // time.
    IsActive = true;
}

void Sheep::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<Sheep>("Sheep")
        .Field("Animator", &Sheep::Animator)
        .Field("WoolList", &Sheep::WoolList)
        .Field("WoolTemplate", &Sheep::WoolTemplate)
        .Field("CropParticle", &Sheep::CropParticle)
        .Field("CropDelay", &Sheep::CropDelay, engine::level::Range{0, 10000})
        .Field("RecoverDelay", &Sheep::RecoverDelay, engine::level::Range{0, 10000})
        .Field("WoolSpawnAmount", &Sheep::WoolSpawnAmount, engine::level::Range{1, 10000})
        .Field("HitAmount", &Sheep::HitAmount, engine::level::Range{1, 10000})
        .Field("MoveDelayRange", &Sheep::MoveDelayRange, engine::level::Range{0, 10000});
}
