/*
 * Keeps the game's screens in one list, so that showing one closes the others.
 */
#include "managers/game/ui_manager.h"

#include "platform/level/kinds.h"

namespace Managers {

// Copies the handles as they are now: a screen field assigned after this is not in the list that
// Show switches.
void UIManager::Awake() { _canvases = {MENU, GAME, LEVELCOMPLETE, GAMEOVER, LOADING}; }

void UIManager::Show(const engine::Handle<UI::CanvasGrupItem>& group) {
    UI::CanvasGrupHelper::HideAllExceptOne(_canvases, group.get());
}

void UIManager::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<UIManager>("UIManager")
        .Field("GAME", &UIManager::GAME)
        .Field("LEVELCOMPLETE", &UIManager::LEVELCOMPLETE)
        .Field("GAMEOVER", &UIManager::GAMEOVER)
        .Field("MENU", &UIManager::MENU)
        .Field("LOADING", &UIManager::LOADING);
}

}  // namespace Managers
