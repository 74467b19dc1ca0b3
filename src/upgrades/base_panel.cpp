/*
 * Opens a panel once the player has stood in the trigger for PanelOpenTime and closes it when they
 * leave. Entering starts a tween that counts the timer up, staying compares the timer with the
 * limit, and leaving stops the count. The joystick is off from opening to closing.
 */
#include "upgrades/base_panel.h"

#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/level/kinds.h"
#include "platform/physics/collider.h"
#include "platform/tween/ease.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"
#include "player/player_controller.h"

namespace {
Players::PlayerController* CurrentController() {
    const auto& game = Managers::GameManager::Instance;
    Players::Player* player = game ? game->player.get() : nullptr;
    return player ? player->PlayerController.get() : nullptr;
}
}  // namespace

void BasePanel::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    _panelTimer = 0;
    _timerTween.Kill();  // one wait per visit
    // End value and duration are the same number, so the timer reaches PanelOpenTime after that
    // many seconds. At 0 the first stay opens the panel.
    _timerTween = engine::Tweens::To(_panelTimer, PanelOpenTime, PanelOpenTime).SetTarget(*this);
}

void BasePanel::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (_isPanelActive || _panelTimer < PanelOpenTime) return;
    _timerTween.Kill();  // the wait is over; nothing may write the timer back up
    OpenPanel();
    _isPanelActive = true;
    // With a wait above 0, a panel closed while the player is still inside stays closed until they
    // enter again.
    _panelTimer = 0;
}

void BasePanel::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    _timerTween.Kill();
    ClosePanel();
}

void BasePanel::OpenPanel() {
    if (engine::GameObject* panel = Panel.get()) {
        panel->SetActive(true);
        panel->transform().SetLocalScale(engine::Vector3::zero());
        engine::DOScale(panel->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
    if (Players::PlayerController* controller = CurrentController()) controller->DisableJoystick();
}

void BasePanel::ClosePanel() {
    // Also runs when the player leaves before the panel opened.
    if (engine::GameObject* panel = Panel.get())
        engine::DOScale(panel->transform(), 0.0f, 0.1f).OnComplete([handle = Panel] {
            if (handle) handle->SetActive(false);
        });
    if (Players::PlayerController* controller = CurrentController()) controller->EnableJoystick();
    _isPanelActive = false;
}

void BasePanel::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<BasePanel>("BasePanel")
        .Field("Panel", &BasePanel::Panel)
        .Field("PanelOpenTime", &BasePanel::PanelOpenTime, engine::level::Range{0, 3600});
}
