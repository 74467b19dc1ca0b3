/*
 * Looks up the backdrop's canvas group in Awake, makes it transparent in Start, and then fades it
 * one way or the other on each OnOffSettings call, with isSettingsOn holding the current
 * direction.
 */
#include "managers/screens/menu_canvas_manager.h"

#include "platform/core/log.h"
#include "platform/level/kinds.h"
#include "platform/tween/shortcuts.h"

namespace UI::CanvasManagers {

void MenüCanvasManager::Awake() {
    // Without settingsBackground, a canvasSettingsBack set in the level file is kept.
    if (settingsBackground) canvasSettingsBack = settingsBackground->GetComponent<engine::CanvasGroup>();
    if (!canvasSettingsBack)
        engine::Log::Warning("MenüCanvasManager: the settings backdrop has no CanvasGroup; it cannot fade",
                             &gameObject());
}

void MenüCanvasManager::Start() {
    if (canvasSettingsBack) canvasSettingsBack->SetAlpha(0);
}

void MenüCanvasManager::OnOffSettings() {
    // The old value is saved before the flip because it picks both target and duration. The flag
    // flips even when there is no group to fade.
    const bool turnOff = isSettingsOn;
    isSettingsOn = !isSettingsOn;
    engine::CanvasGroup* group = canvasSettingsBack.get();
    if (!group) return;
    engine::Tweens::Kill(*group);
    engine::DOFade(*group, turnOff ? 0.0f : 1.0f, turnOff ? 0.5f : 0.7f);
}

void MenüCanvasManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<MenüCanvasManager>("MenüCanvasManager")
        .Field("settingsBackground", &MenüCanvasManager::settingsBackground)
        .Field("canvasSettingsBack", &MenüCanvasManager::canvasSettingsBack)
        .Field("isSettingsOn", &MenüCanvasManager::isSettingsOn);
}

}  // namespace UI::CanvasManagers
