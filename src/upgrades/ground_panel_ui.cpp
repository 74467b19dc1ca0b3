/*
 * Turns the trigger callbacks of a collider tagged "Player" into drawing changes: entering and
 * leaving each start a one-second alpha tween on the filling, and each stay call pushes the
 * outline's dash offset on by the frame time.
 */
#include "upgrades/ground_panel_ui.h"

#include "platform/core/engine.h"
#include "platform/level/kinds.h"
#include "platform/tween/ease.h"
#include "platform/tween/shortcuts.h"

void GroundPanelUI::Awake() { _triggerCollider = GetComponent<engine::BoxCollider>(); }

void GroundPanelUI::FadeTo(float alpha) {
    if (engine::FilledRectangle* background = Background.get())
        engine::DOFade(*background, alpha, 1.0f).SetEase(engine::Ease::InOutSine);
}

void GroundPanelUI::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) FadeTo(kOnAlpha);
}

void GroundPanelUI::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) FadeTo(kOffAlpha);
}

void GroundPanelUI::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Player") || !Frame) return;
    Frame->DashOffset += engine().time().deltaTime;
    // Restarts at 0 and drops the remainder: at 0.3 s a call the offset runs 0.3, 0.6, 0.9, then
    // 1.2 becomes 0.
    if (Frame->DashOffset >= 1) Frame->DashOffset = 0;
}

void GroundPanelUI::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<GroundPanelUI>("GroundPanelUI")
        .Field("Background", &GroundPanelUI::Background)
        .Field("Frame", &GroundPanelUI::Frame);
}
