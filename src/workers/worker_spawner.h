#pragma once
// A hiring point for one kind of worker, serving an ordered list of fields with one worker each:
// the k-th worker hired works field k. While the field of the next hire is switched on, a worker
// for hire stands at SpawnPoint; standing on the point fills the ring and, after EnableTimer
// seconds, shows the hire button, which asks the publisher for a rewarded advertisement. A
// granted reward sends that worker to work; a refused one hires nobody. The next worker for hire
// comes 1 s later, unless the next field is still locked (the lock sign shows until it is
// switched on) or every field has its worker (the point closes for good).
//
// The number hired is stored under the spawner object's name followed by "CurrentFieldIndex" (and
// written to disk at once); at creation that many workers are placed again and work at once.
// Leaving the level for the next (GameManager::OnLevelLeave) removes that key, and the point hires
// nobody more, so that a replay of the level starts with nobody hired.

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/pooling/pool_shortcuts.h"
#include "foundation/timing/delay_invoker.h"
#include "managers/game/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/game_object.h"
#include "platform/core/key_value_store.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_listener.h"
#include "platform/sdk/publisher.h"
#include "platform/shapes/shapes.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/button.h"
#include "workers/worker_controller.h"

template <class T, class TK>
class WorkerSpawner : public engine::Component, public engine::TriggerListener {
public:
    using Worker = WorkerController<T, TK>;
    static constexpr const char* kStoreSuffix = "CurrentFieldIndex";

    engine::Handle<Worker> WorkerTemplate;     // its object name names the pool of workers
    std::vector<engine::Handle<T>> FieldList;  // in hiring order
    engine::Handle<engine::GameObject> SpawnPoint;
    engine::Handle<engine::GameObject> LockedUI;
    engine::Handle<engine::Ring> Disc;  // fills while the player stands on the point
    engine::Handle<engine::Button> RewardedButton;
    engine::Handle<engine::Button> CloseButton;  // hides the hire button until the player comes back
    float EnableTimer = 1;                       // seconds of standing before the hire button shows
    int CurrentFieldIndex = 0;                   // workers hired so far

    // Workers of this kind hired since the engine started (for the runner's report).
    static inline engine::EngineScoped<long long> Hired;

    WorkerSpawner() = default;
    // A copy takes the editor values; its stored count is read when it wakes.
    WorkerSpawner(const WorkerSpawner& other)
        : Component(other),
          TriggerListener(other),
          WorkerTemplate(other.WorkerTemplate),
          FieldList(other.FieldList),
          SpawnPoint(other.SpawnPoint),
          LockedUI(other.LockedUI),
          Disc(other.Disc),
          RewardedButton(other.RewardedButton),
          CloseButton(other.CloseButton),
          EnableTimer(other.EnableTimer) {}

    // The hire button's action.
    void PurchaseWorker() {
        engine::Publisher::ShowRewarded([self = engine::Handle<WorkerSpawner>(this)](bool rewarded) {
            if (self && rewarded) self->Hire();
        });
    }
    // Shows or hides the hire button; hiding also keeps it hidden until the player leaves.
    void ToggleRewardedButton(bool toggle) {
        if (engine::Button* button = RewardedButton.get()) button->gameObject().SetActive(toggle);
        _isClosed = !toggle;
    }

    std::string StoreKey() const { return gameObject().name + kStoreSuffix; }
    Worker* CurrentWorker() const { return _currentWorker.get(); }
    bool IsLocked() const { return _isLocked; }

protected:
    void Awake() override {
        _isLocked = true;
        CurrentFieldIndex = engine().store().GetInt(StoreKey(), 0);
        const engine::Handle<WorkerSpawner> self(this);
        if (RewardedButton)
            _hireListener = RewardedButton->AddListener([self] {
                if (self) self->PurchaseWorker();
            });
        if (CloseButton)
            _closeListener = CloseButton->AddListener([self] {
                if (self) self->ToggleRewardedButton(false);
            });
        _levelLeave = Managers::GameManager::OnLevelLeave.Subscribe([self] {
            if (!self) return;
            self->_levelLeft = true;
            self->engine().store().DeleteKey(self->StoreKey());
        });
        LoadWorkers();
    }

    void Update() override {
        const int fields = static_cast<int>(FieldList.size());
        if (CurrentFieldIndex < fields && _isLocked && FieldActive(CurrentFieldIndex)) {
            UpdateUI();
        } else if (CurrentFieldIndex >= fields) {
            Hide(LockedUI.get());
            if (Disc) Hide(&Disc->gameObject());
            _isLocked = true;
        }
        if (!_isEnabled) {
            // Nobody on the point: the ring drains and the wait winds back.
            const float dt = engine().time().deltaTime;
            if (Disc) Disc->AngRadiansEnd = std::clamp(Disc->AngRadiansEnd - kTurn * EnableTimer * dt, 0.0f, kTurn);
            _enableTimer = std::clamp(_enableTimer - dt, 0.0f, EnableTimer);
        }
    }

    void OnTriggerStay(engine::Collider& other) override {
        if (!other.CompareTag("Player") || _isLocked || _isClosed) return;
        _isEnabled = true;
        if (_enableTimer >= EnableTimer)
            if (engine::Button* button = RewardedButton.get()) button->gameObject().SetActive(true);
        const float dt = engine().time().deltaTime;
        _enableTimer = std::clamp(_enableTimer + dt, 0.0f, EnableTimer);
        if (Disc) Disc->AngRadiansEnd = std::clamp(Disc->AngRadiansEnd + kTurn * EnableTimer * dt, 0.0f, kTurn);
    }

    void OnTriggerExit(engine::Collider& other) override {
        if (!other.CompareTag("Player")) return;
        _isEnabled = false;
        _isClosed = false;
        if (engine::Button* button = RewardedButton.get()) button->gameObject().SetActive(false);
    }

private:
    static constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    static constexpr float kGrowTime = 0.5f;    // seconds of every grow and shrink
    static constexpr float kSpawnDelay = 1.0f;  // seconds before a worker for hire shows up
    static constexpr float kCheerTime = 0.75f;  // seconds a hired worker cheers before it leaves
    static inline const int s_cheer = engine::Animator::StringToHash("Cheer");

    bool FieldActive(int index) const {
        const T* field = FieldList[static_cast<std::size_t>(index)].get();
        return field && field->gameObject().activeInHierarchy();
    }

    static void Grow(engine::GameObject* go) {
        if (!go) return;
        go->SetActive(true);
        go->transform().SetLocalScale(engine::Vector3::zero());
        engine::DOScale(go->transform(), 1.0f, kGrowTime);
    }
    // Shrinks an object that is on and not shrinking already, and switches it off at the end.
    void Hide(engine::GameObject* go) {
        if (!go || !go->activeSelf() || std::find(_hiding.begin(), _hiding.end(), go) != _hiding.end()) return;
        _hiding.emplace_back(go);
        engine::DOScale(go->transform(), 0.0f, kGrowTime)
            .OnComplete([self = engine::Handle<WorkerSpawner>(this), handle = engine::Handle<engine::GameObject>(go)] {
                if (handle) handle->SetActive(false);
                if (self) std::erase(self->_hiding, handle);
            });
    }

    // A worker from the pool at the spawn point, growing in, standing, for field `index`.
    Worker* Place(int index) {
        Worker* tmpl = WorkerTemplate.get();
        engine::GameObject* point = SpawnPoint.get();
        if (!tmpl || !point || index >= static_cast<int>(FieldList.size())) return nullptr;
        Worker* worker = Pooling::PoolShortcuts::Retrieve(tmpl, tmpl->gameObject().name, point->transform().position());
        if (!worker) return nullptr;
        engine::Transform& t = worker->transform();
        t.SetLocalScale(engine::Vector3::zero());
        engine::DOScale(t, 1.0f, kGrowTime);
        worker->IsWorking = false;
        worker->StopMovement();
        t.SetRotation(point->transform().rotation());
        worker->Field = FieldList[static_cast<std::size_t>(index)];
        return worker;
    }

    static void StartWorking(Worker& worker) {
        if (worker.TriggerCollider) worker.TriggerCollider->SetEnabled(true);
        if (worker.CollectorCollider) worker.CollectorCollider->SetEnabled(true);
        worker.IsWorking = true;
        worker.StartMovement();
    }

    void LoadWorkers() {
        const int hired = std::min(CurrentFieldIndex, static_cast<int>(FieldList.size()));
        for (int k = 0; k < hired; ++k) {
            Worker* worker = Place(k);
            if (!worker) continue;
            worker->EnableWorker();
            StartWorking(*worker);
        }
    }

    void UpdateUI() {
        if (Disc) Grow(&Disc->gameObject());
        Hide(LockedUI.get());
        SpawnWorker();
        _isLocked = false;
    }

    void SpawnWorker() {
        DelayInvoker::DODelay(kSpawnDelay, *this, [self = engine::Handle<WorkerSpawner>(this)] {
            if (!self) return;
            if (Worker* worker = self->Place(self->CurrentFieldIndex)) self->_currentWorker = worker;
        });
    }

    void Hire() {
        if (_levelLeft) return;  // a reward that arrives for a level being left hires nobody
        Worker* worker = _currentWorker.get();
        if (!worker) {
            engine::Log::Warning(Name() + ": a reward arrived with no worker for hire standing; nobody is hired",
                                 &gameObject());
            return;
        }
        if (engine::Animator* animator = worker->Animator.get()) animator->SetTrigger(s_cheer);
        worker->EnableWorker();
        // No longer for hire from this moment, so that a second reward cannot hire it again.
        _currentWorker = nullptr;
        DelayInvoker::DODelay(kCheerTime, *worker, [hired = engine::Handle<Worker>(worker)] {
            if (hired) StartWorking(*hired);
        });
        ++CurrentFieldIndex;
        ++Hired.value();
        engine::KeyValueStore& store = engine().store();
        store.SetInt(StoreKey(), CurrentFieldIndex);
        store.Save();  // a hire paid for with an advertisement is never lost
        if (CurrentFieldIndex >= static_cast<int>(FieldList.size())) return;
        if (FieldActive(CurrentFieldIndex)) {
            SpawnWorker();
            return;
        }
        Grow(LockedUI.get());
        if (Disc) Hide(&Disc->gameObject());
        _isLocked = true;
    }

    engine::Handle<Worker> _currentWorker;
    std::vector<engine::Handle<engine::GameObject>> _hiding;  // shrinking away now
    engine::Subscription _hireListener, _closeListener;       // end with the spawner
    engine::Subscription _levelLeave;                         // from creation to destruction
    bool _levelLeft = false;                                  // the stored count is cleared and stays so
    float _enableTimer = 0;                                   // seconds of standing, within [0, EnableTimer]
    bool _isLocked = true;
    bool _isEnabled = false;  // the player stands on the point
    bool _isClosed = false;   // the player closed the hire button during this visit
};
