/*
 * Gathers the registration of the app shell's components into one call. The same kinds object is
 * passed to each class's static RegisterKind, and the class itself supplies its kind name and
 * fields, so only the list and its order live here. A further component class needs its own line
 * in this function, because nothing here discovers classes by itself.
 */
#include "managers/managers_kinds.h"

#include "managers/game/analytics_helper.h"
#include "managers/game/canvas_grup.h"
#include "managers/game/game_manager.h"
#include "managers/game/ui_manager.h"
#include "managers/scenes/level_manager.h"
#include "managers/scenes/load_sceen_loader.h"
#include "managers/screens/game_canvas_manager.h"
#include "managers/screens/game_over_canvas_manager.h"
#include "managers/screens/level_complete_canvas_manager.h"
#include "managers/screens/menu_canvas_manager.h"
#include "managers/settings/audio_manager.h"
#include "managers/settings/particle_manager.h"
#include "managers/settings/setting_manager.h"
#include "managers/settings/settings_panel_manager.h"
#include "platform/level/kinds.h"

namespace Managers {

void RegisterKinds(engine::level::Kinds& kinds) {
    // Referenced kinds first, so that the listing reads top-down.
    UI::CanvasGrupItem::RegisterKind(kinds);
    Analytics::AnalyticsHelper::RegisterKind(kinds);
    Analytics::AppEventAnalyticsHelper::RegisterKind(kinds);
    LevelManager::RegisterKind(kinds);
    UIManager::RegisterKind(kinds);
    GameManager::RegisterKind(kinds);
    LevelInfo::RegisterKind(kinds);
    SceneLoaders::LoadSceenLoader::RegisterKind(kinds);
    UI::CanvasManagers::GameCanvasManager::RegisterKind(kinds);
    UI::CanvasManagers::GameOverCanvasManager::RegisterKind(kinds);
    UI::CanvasManagers::LevelCompleteCanvasManager::RegisterKind(kinds);
    // The ü belongs to both the class name and the registered kind string, so a change of spelling
    // or file encoding has to be made everywhere at once.
    UI::CanvasManagers::MenüCanvasManager::RegisterKind(kinds);
    SettingManager::RegisterKind(kinds);
    UI::SettingsPanelManager::RegisterKind(kinds);
    Utility::Audio::AudioManager::RegisterKind(kinds);
    ParticleManager::RegisterKind(kinds);
}

}  // namespace Managers
