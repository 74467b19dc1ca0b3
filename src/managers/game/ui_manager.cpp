#include "managers/game/ui_manager.h"

namespace Managers {

void UIManager::Awake() { _canvases = {MENU, GAME, LEVELCOMPLETE, GAMEOVER, LOADING}; }

void UIManager::Show(const engine::Handle<UI::CanvasGrupItem>& group) {
    UI::CanvasGrupHelper::HideAllExceptOne(_canvases, group.get());
}

}  // namespace Managers
