/*
 * Contact time from OnTriggerStay collects in Hit, which turns it into hits and, at the last one,
 * switches the plant off and starts the shrinking tweens. IsActive carries the cycle: while it is
 * false Hit refuses and Update counts towards RecoverCottons, which sets it again after a short
 * delay. The tween callbacks hold handles and check them, since a plant or boll may be gone when
 * they run.
 */
#include "sources/cotton_plant.h"

#include <algorithm>
#include <cmath>

#include "foundation/helpers/helper_functions.h"
#include "foundation/timing/delay_invoker.h"
#include "foundation/triggers/collider_cache.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/haptics/haptics.h"
#include "platform/level/kinds.h"
#include "platform/tween/shortcuts.h"
#include "sources/cotton.h"
#include "sources/cotton_field.h"
#include "sources/field_collector.h"
#include "sources/resource_throw.h"

using Utility::HelperFunctions;

// CottonScaleList must stay out of the copy, because Awake appends to it and copied entries would
// shift the indices. Center and Radius are not copied either, so they have to be set on each new
// plant.
CottonPlant::CottonPlant(const CottonPlant& other)
    : Component(other),
      CottonList(other.CottonList),
      CottonTemplate(other.CottonTemplate),
      HarvestParticle(other.HarvestParticle),
      PlantVisual(other.PlantVisual),
      CottonSpawnAmount(other.CottonSpawnAmount),
      HitAmount(other.HitAmount),
      HarvestDelay(other.HarvestDelay),
      RecoverDelay(other.RecoverDelay),
      IsActive(other.IsActive) {}

void CottonPlant::Awake() {
    _dynamicTrigger = GetComponent<DynamicTrigger>();
    _triggerCollider = GetComponent<engine::Collider>();
    // An empty entry gets a scale too, which keeps the index of each scale equal to that of its
    // boll.
    for (const auto& boll : CottonList)
        CottonScaleList.push_back(boll ? boll->transform().localScale() : engine::Vector3::one());
}

void CottonPlant::OnEnable() {
    // The entry is made under the plant's own collider; OnDisable uses the same key to take it
    // out.
    if (engine::Collider* key = _triggerCollider.get()) CacheDictionaryShortcuts::Cache(this, *key);
}

void CottonPlant::OnDisable() {
    if (engine::Collider* key = _triggerCollider.get()) CacheDictionaryShortcuts::Throw<CottonPlant>(*key);
}

void CottonPlant::Update() {
    if (IsActive) return;
    _recoverTimer += engine::Time::deltaTime();
    if (_recoverTimer >= RecoverDelay) {
        RecoverCottons();
        _recoverTimer = 0;
    }
}

// With a yield of 0.3, a draw of 0.25 gives one item and a draw of 0.5 none.
int CottonPlant::HarvestCount() const {
    // Also a yield that is not a number: a chance that never comes up.
    if (!(CottonSpawnAmount >= 1)) return engine::Random::value() <= CottonSpawnAmount ? 1 : 0;
    constexpr float kMostItems = 1000;
    // Fractions round up: 1.2 gives 2 items and 3 gives 3. A yield of 5000 is cut to 1000 first,
    // so the conversion to int stays in range.
    return static_cast<int>(std::ceil(std::min(CottonSpawnAmount, kMostItems)));
}

void CottonPlant::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag("Collector")) {
        if (!Hit()) return;
        const float radius = ResourceThrow::ScatterRadius(Center, Radius, transform().position());
        engine::Haptics::LightImpact();  // once per harvest
        ResourceThrow::ThrowToGround(CottonTemplate.get(), "Cotton", HarvestCount(), transform().position(), radius);
        return;
    }
    if (!other.CompareTag("WorkerCollector")) return;
    // A worker harvests only plants of its own field.
    if (!FieldCollector<CottonField>::Serving(other, Center)) return;
    // Comes after the field check because Hit itself advances the timer; a worker of another field
    // must not add contact time. Zones that do pass share one timer, so two of them fill it twice
    // as fast.
    if (!Hit()) return;
    ResourceThrow::ThrowToZone(CottonTemplate.get(), "Cotton", HarvestCount(), transform().position(),
                               other.transform());
}

bool CottonPlant::Hit() {
    // The timer runs on while the plant regrows, so a zone that waited hits as soon as it is ripe.
    _harvestTimer += engine::Time::fixedDeltaTime();
    if (_harvestTimer < HarvestDelay || !IsActive) return false;
    // The remainder is dropped: with steps of 0.02 s and a delay of 0.25 s, a hit falls on every
    // 13th call, after 0.26 s.
    _harvestTimer = 0;
    if (engine::ParticleSystem* particle = HarvestParticle.get()) {
        HelperFunctions::EnableGO(particle);
        particle->Play();
    }
    // With HitAmount 3, the first two hits end here and the third goes on to the harvest.
    if (++_hitAmount < HitAmount) return false;

    _hitAmount = 0;
    // Both are switched off before the tweens start, so no hit counts while the plant shrinks.
    // Clearing IsActive also starts the recovery count in Update.
    if (DynamicTrigger* trigger = _dynamicTrigger.get()) trigger->SetEnabled(false);
    IsActive = false;
    // The steps are chained: the shake takes 0.2 s, then the bolls and the body shrink side by
    // side, and each is disabled when its own tween ends.
    engine::DOShakeScale(transform(), 0.2f, 3, 10, 90, true).OnComplete([plant = engine::Handle<CottonPlant>(this)] {
        if (!plant) return;
        plant->DisableAllCottons();
        engine::GameObject* visual = plant->PlantVisual.get();
        if (!visual) return;
        engine::DOScale(visual->transform(), engine::Vector3::zero(), 0.25f)
            .OnComplete([body = engine::Handle<engine::GameObject>(visual)] {
                if (!body) return;
                body->transform().SetLocalScale({1, 2, 1});  // where regrowth starts from
                HelperFunctions::DisableGO(body.get());
            });
    });
    return true;
}

void CottonPlant::DisableAllCottons() {
    for (const auto& boll : CottonList) {
        if (!boll) continue;
        engine::DOScale(boll->transform(), engine::Vector3::zero(), 0.2f).OnComplete([boll] {
            if (boll) HelperFunctions::DisableGO(boll.get());
        });
    }
}

void CottonPlant::RecoverCottons() {
    if (engine::GameObject* visual = PlantVisual.get()) {
        HelperFunctions::EnableGO(visual);
        // After a finished harvest the body starts at (1, 2, 1), so it settles from double height
        // to its normal size.
        engine::DOScale(visual->transform(), engine::Vector3::one(), 0.5f);
    }
    for (std::size_t i = 0; i < CottonList.size(); ++i) {
        engine::ParticleSystem* boll = CottonList[i].get();
        if (!boll) continue;
        const engine::Vector3 scale = i < CottonScaleList.size() ? CottonScaleList[i] : engine::Vector3::one();
        boll->Play();
        // The harvest left the boll at scale zero; the recorded scale must be back before the
        // shake, which works around the current one.
        boll->transform().SetLocalScale(scale);
        DelayInvoker::DODelay(kBollDelay, *this, [handle = CottonList[i], scale] {
            engine::ParticleSystem* grown = handle.get();
            if (!grown) return;
            HelperFunctions::EnableGO(grown);
            engine::DOShakeScale(grown->transform(), 0.5f, 0.5f, 10, 90, true).OnComplete([handle, scale] {
                // Sets the exact scale again, so that nothing left over from the shake builds up
                // over many harvests.
                if (handle) handle->transform().SetLocalScale(scale);
            });
        });
    }
    // Waits as long as the bolls do, so the plant cannot be hit before they show; until then Hit
    // still refuses.
    DelayInvoker::DODelay(kBollDelay, *this, [this] {
        if (DynamicTrigger* trigger = _dynamicTrigger.get()) trigger->SetEnabled(true);
        IsActive = true;
    });
}

void CottonPlant::RegisterKind(engine::level::Kinds& kinds) {
    // A HitAmount of at least 1 matches the count in Hit, and a HarvestDelay of 0 makes every
    // contact call a hit.
    kinds.Register<CottonPlant>("CottonPlant")
        .Field("CottonList", &CottonPlant::CottonList)
        .Field("CottonTemplate", &CottonPlant::CottonTemplate)
        .Field("HarvestParticle", &CottonPlant::HarvestParticle)
        .Field("PlantVisual", &CottonPlant::PlantVisual)
        .Field("CottonSpawnAmount", &CottonPlant::CottonSpawnAmount, engine::level::Range{0, 10000})
        .Field("HitAmount", &CottonPlant::HitAmount, engine::level::Range{1, 10000})
        .Field("HarvestDelay", &CottonPlant::HarvestDelay, engine::level::Range{0, 10000})
        .Field("RecoverDelay", &CottonPlant::RecoverDelay, engine::level::Range{0, 10000});
}
