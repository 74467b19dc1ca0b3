#pragma once
// Shows exactly one of the five screen groups at a time.

#include <vector>

#include "managers/game/canvas_grup.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"

namespace Managers {

class UIManager : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The screen groups, set in the scene.
    engine::Handle<UI::CanvasGrupItem> GAME, LEVELCOMPLETE, GAMEOVER, MENU, LOADING;

    void SetGame() { Show(GAME); }
    void SetMenu() { Show(MENU); }
    void SetLevelComolete() { Show(LEVELCOMPLETE); }
    void SetGameOver() { Show(GAMEOVER); }
    void SetLoading() { Show(LOADING); }

    // MENU, GAME, LEVELCOMPLETE, GAMEOVER, LOADING; filled at creation.
    const UI::CanvasGrupHelper::Items& canvases() const { return _canvases; }

protected:
    void Awake() override;

private:
    void Show(const engine::Handle<UI::CanvasGrupItem>& group);
    UI::CanvasGrupHelper::Items _canvases;
};

}  // namespace Managers
