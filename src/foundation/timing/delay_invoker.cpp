#include "foundation/timing/delay_invoker.h"

#include <cstddef>

#include "platform/core/guarded_call.h"
#include "platform/core/time.h"

namespace {

bool Lasting(const DelayInvokerComponent* holder) {
    return holder && !holder->IsBeingDestroyed() && !holder->gameObject().IsBeingDestroyed();
}

}  // namespace

void DelayInvoker::SetUp() {
    // Checked on every call rather than once: a holder destroyed by other means would otherwise
    // leave every later call pending forever.
    DelayInvokerInstance::Create();
}

void DelayInvoker::DODelay(float delay, Action action) {
    SetUp();
    s_timerList.emplace_back(DelayTimer{0, delay, {}, false}, std::move(action));
}

void DelayInvoker::DODelay(float delay, const engine::Object& owner, Action action) {
    SetUp();
    s_timerList.emplace_back(DelayTimer{0, delay, engine::HandleBase(&owner), true}, std::move(action));
}

void DelayInvoker::Update() {
    const float frameTime = engine::Time::deltaTime();
    // By index, re-reading the length: callbacks may append calls, which this pass then visits.
    for (std::size_t i = 0; i < s_timerList.size(); ++i) {
        DelayTimer& timer = s_timerList[i].first;
        // A call whose owner is gone goes at once, so that it holds its captures no longer.
        const bool orphaned = timer.HasOwner && !timer.Owner;
        if (!orphaned && timer.Timer < timer.Delay) {
            timer.Timer += frameTime;
            continue;
        }
        // Moved out first: appending from inside the callback may reallocate the list.
        Action action = orphaned ? nullptr : std::move(s_timerList[i].second);
        const engine::Object* owner = timer.HasOwner ? timer.Owner.object() : nullptr;
        struct RemoveEntry {
            std::size_t index;
            ~RemoveEntry() { s_timerList.erase(s_timerList.begin() + static_cast<std::ptrdiff_t>(index)); }
        } remove{i};
        --i;  // the entry behind this one moves into its place
        if (action) engine::GuardedCall("delayed call", owner, action);
    }
}

void DelayInvokerInstance::Create() {
    if (Lasting(Instance.get())) return;
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject& holder = e.CreateObject("[DelayInvoker]");
    e.DontDestroyOnLoad(holder);
    Instance = &holder.AddComponent<DelayInvokerComponent>();
}

void DelayInvokerComponent::Awake() {
    if (Lasting(DelayInvokerInstance::Instance.get()) && DelayInvokerInstance::Instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    DelayInvokerInstance::Instance = this;
}

void DelayInvokerComponent::Update() {
    // A duplicate still waiting for its destruction must not advance the calls a second time.
    if (DelayInvokerInstance::Instance.get() != this) return;
    DelayInvoker::Update();
}
