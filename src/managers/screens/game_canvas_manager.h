#pragma once
// The game screen: its level label shows "LEVEL n" whenever the game enters GAME.

#include <string>

#include "managers/game_states.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/level/kinds_fwd.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace UI::CanvasManagers {

class GameCanvasManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    engine::Handle<engine::TextLabel> level;
    engine::Handle<engine::RectTransform> levelRec;  // the label's rectangle, for the layout

    // The label becomes "LEVEL " and the level being played ("LEVEL 3").
    void ShowLevel();
    // "LEVEL " followed by `level`.
    static std::string LevelText(int level);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _subscription;
};

}  // namespace UI::CanvasManagers
