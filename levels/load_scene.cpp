#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "managers/global_consts.h"
#include "managers/scenes/load_sceen_loader.h"
#include "platform/camera/camera.h"
#include "platform/rendering/renderer.h"
#include "platform/ui/ui.h"

namespace Levels {

void BuildLoadScene(engine::Engine& e) {
    auto& canvas = e.CreateObject("LoadCanvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 10;
    canvas.AddComponent<engine::RectTransform>();
    auto& bar = e.CreateObject("LoadingBar", &canvas.transform());
    bar.AddComponent<engine::RectTransform>();
    bar.AddComponent<engine::Image>().SetColor({0.2f, 0.2f, 0.2f, 1});
    auto& fillObject = e.CreateObject(std::string(LoadingFillName), &bar.transform());
    fillObject.AddComponent<engine::RectTransform>();
    auto& fill = fillObject.AddComponent<engine::Image>();
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.SetFillAmount(0);  // empty until the loader reports progress
    canvas.AddComponent<SceneLoaders::LoadSceenLoader>().slider = fill;
}

void BuildTestLevel(engine::Engine& e, const std::string& name) {
    auto& cameraObject = e.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0, 10, -8});
    cameraObject.transform().SetEulerAngles({50, 0, 0});
    auto& ground = e.CreateObject(name + " Ground");
    ground.AddComponent<engine::Renderer>(engine::PrimitiveType::Plane);
    ground.transform().SetLocalScale({4, 1, 4});
    e.CreateObject("LevelInfo").AddComponent<Managers::LevelInfo>();
}

void RegisterAppScenes(engine::Engine& engine, const AppScenes& scenes) {
    engine.RegisterScene(std::string(Utility::GlobalConsts::MainSceneName),
                         [levels = scenes.levels](engine::Engine& e, engine::Scene&) { BuildMainScene(e, levels); });
    engine.RegisterScene(std::string(Utility::GlobalConsts::LoadSceneName),
                         [](engine::Engine& e, engine::Scene&) { BuildLoadScene(e); });
    for (const std::string& level : scenes.levels)
        engine.RegisterScene(level, [level](engine::Engine& e, engine::Scene&) { BuildTestLevel(e, level); });
}

}  // namespace Levels
