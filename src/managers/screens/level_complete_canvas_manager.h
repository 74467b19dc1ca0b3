#pragma once
// The level-complete screen: its next-level control and title are reset to scale 0 when the
// screen first starts and whenever the game enters MENU.

#include "managers/game_states.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/level/kinds_fwd.h"
#include "platform/tween/ease.h"

namespace UI::CanvasManagers {

class LevelCompleteCanvasManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    engine::Ease easeType = engine::Ease::OutBack;
    engine::Handle<engine::GameObject> nextLevel;
    engine::Handle<engine::GameObject> levelCompleteText;
    engine::Handle<engine::GameObject> conffety;       // effect, for the layout
    engine::Handle<engine::GameObject> levelComplete;  // title, for the layout

    // Sets nextLevel and levelCompleteText to scale 0 at once.
    void StartUI();
    // Does nothing: no state grows the screen back.
    void FadeOut() {}

protected:
    void Start() override { StartUI(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _subscription;
};

}  // namespace UI::CanvasManagers
