#pragma once
// The game-over screen: its retry control and title grow in when the game enters GAMEOVER.

#include "managers/game_states.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/subscriber_list.h"
#include "platform/level/kinds_fwd.h"
#include "platform/tween/ease.h"

namespace UI::CanvasManagers {

class GameOverCanvasManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    engine::Ease easeType = engine::Ease::OutBack;
    engine::Handle<engine::GameObject> tryAgain;
    engine::Handle<engine::GameObject> gameOverText;

    // Both objects grow from their scale to 1 over 0.5 s.
    void FadeOut();

protected:
    // Both objects start at scale 0.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _subscription;
};

}  // namespace UI::CanvasManagers
