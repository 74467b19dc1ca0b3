#pragma once
// The menu screen: the backdrop behind the settings panel fades in and out with a menu control.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/ui/canvas.h"

namespace UI::CanvasManagers {

class MenüCanvasManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    engine::Handle<engine::GameObject> settingsBackground;
    // The backdrop's canvas group, looked up at creation.
    engine::Handle<engine::CanvasGroup> canvasSettingsBack;
    bool isSettingsOn = false;

    // Fades the backdrop in over 0.7 s, or out over 0.5 s when it is on. A fade still running
    // is stopped first, so the last call decides where the backdrop ends.
    void OnOffSettings();

protected:
    void Awake() override;
    // The backdrop starts transparent.
    void Start() override;
};

}  // namespace UI::CanvasManagers
