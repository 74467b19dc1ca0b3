#pragma once
// A ground spot that opens a screen panel once the player has stood on it for PanelOpenTime
// seconds, freezing the joystick while the panel is open; stepping off closes it.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/physics/trigger_listener.h"
#include "platform/tween/tween.h"

class BasePanel : public engine::Component, public engine::TriggerListener {
public:
    engine::Handle<engine::GameObject> Panel;  // the screen panel
    float PanelOpenTime = 1;                   // seconds on the spot before it opens

    BasePanel() = default;
    BasePanel(const BasePanel& other) : Component(other), Panel(other.Panel), PanelOpenTime(other.PanelOpenTime) {}

    void OpenPanel();
    // Also for the panel's close button.
    void ClosePanel();
    bool IsPanelActive() const { return _isPanelActive; }

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    float _panelTimer = 0;  // seconds, driven by a tween from 0 to PanelOpenTime
    bool _isPanelActive = false;
    engine::Tween _timerTween;
};
