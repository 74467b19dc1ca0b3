#pragma once
// A small app: a "Main" scene with the persistent managers and the five screen groups, a
// loading scene and three level scenes with a LevelInfo each.

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "managers/game/game_manager.h"
#include "managers/scenes/load_sceen_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace shell_testing {

struct ShellOptions {
    bool withAnalytics = true;
    // What each level scene holds besides its LevelInfo.
    std::function<void(engine::Engine&)> level = nullptr;
};

// A screen group with a button "<name>Button" in the middle of the screen.
inline UI::CanvasGrupItem& MakeGroup(engine::Engine& e, engine::Transform& parent, const std::string& name) {
    auto& go = e.CreateObject(name, &parent);
    go.AddComponent<engine::CanvasGroup>();
    auto& item = go.AddComponent<UI::CanvasGrupItem>();
    auto& button = e.CreateObject(name + "Button", &go.transform());
    button.AddComponent<engine::RectTransform>();
    button.AddComponent<engine::Button>();
    return item;
}

inline void RegisterShell(engine::Engine& engine, ShellOptions options = {}) {
    engine.RegisterScene("Main", [options](engine::Engine& e, engine::Scene&) {
        auto& root = e.CreateObject("GameManager");
        auto& game = root.AddComponent<Managers::GameManager>();
        auto& levels = root.AddComponent<Managers::LevelManager>();
        levels.allScenes = {"L1", "L2", "L3"};
        game.LevelManager = levels;
        if (options.withAnalytics) {
            game.analyticsHelper = root.AddComponent<Analytics::AnalyticsHelper>();
            root.AddComponent<Analytics::AppEventAnalyticsHelper>();
        }
        auto& ui = e.CreateObject("UI", &root.transform());
        ui.AddComponent<engine::Canvas>();
        ui.AddComponent<engine::RectTransform>();
        auto& manager = ui.AddComponent<Managers::UIManager>();
        manager.MENU = MakeGroup(e, ui.transform(), "MENU");
        manager.GAME = MakeGroup(e, ui.transform(), "GAME");
        manager.LEVELCOMPLETE = MakeGroup(e, ui.transform(), "LEVELCOMPLETE");
        manager.GAMEOVER = MakeGroup(e, ui.transform(), "GAMEOVER");
        manager.LOADING = MakeGroup(e, ui.transform(), "LOADING");
        game.uiManager = manager;
    });
    engine.RegisterScene("LoadScene", [](engine::Engine& e, engine::Scene&) {
        auto& fill = e.CreateObject("Fill").AddComponent<engine::Image>();
        e.CreateObject("Loader").AddComponent<SceneLoaders::LoadSceenLoader>().slider = fill;
    });
    for (const char* name : {"L1", "L2", "L3"})
        engine.RegisterScene(name, [options](engine::Engine& e, engine::Scene&) {
            if (options.level) options.level(e);
            e.CreateObject("LevelInfo").AddComponent<Managers::LevelInfo>();
        });
}

// The group whose canvas group is open; empty when none or more than one is.
inline std::string OpenGroup(engine::Engine& e) {
    std::string open;
    int count = 0;
    for (auto* item : e.FindObjectsOfType<UI::CanvasGrupItem>()) {
        const auto* group = item->canvasGroup();
        if (group && group->alpha() == 1 && group->interactable && group->blocksRaycasts) {
            open = item->gameObject().name;
            ++count;
        }
    }
    return count == 1 ? open : std::string();
}

}  // namespace shell_testing
