// One frame of a level in the desktop client at 540 x 960 on SDL's offscreen driver (Mesa's
// software renderer): the game's logic and the drawing timed apart, side by side with the floor
// of a frame that only clears the window. The level is the character and its camera on a 40 m
// ground with obstacles and loose items, as a busy level has them, and the money counter.
//
// Drawing runs until the renderer has finished (glFinish), so that the software renderer's work
// is counted, not only the handing over of commands.

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/desktop/desktop_app.h"
#include "app/desktop/gl_renderer.h"
#include "app/desktop/scene_shapes.h"
#include "app/desktop/screen_items.h"
#include "bench_support.h"
#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "platform/level/kinds.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/physics.h"
#include "platform/rendering/renderer.h"
#include "player/camera_controller.h"
#include "stacks/stack_item.h"

namespace {

constexpr int kObstacles = 30;
constexpr int kItems = 120;

void RegisterBusyLevel(engine::Engine& engine) {
    // Main lists "level-1" first: a new player plays it.
    Levels::GameKinds(engine);
    for (const char* scene : {"Main", "LoadScene"}) Levels::RegisterLevel(engine, *Levels::BuiltInLevel(scene));
    engine.RegisterScene("level-1", [](engine::Engine& e, engine::Scene&) {
        auto& ground = e.CreateObject("Busy Ground");
        ground.AddComponent<engine::Renderer>(engine::PrimitiveType::Plane);
        ground.AddComponent<engine::NavMeshSurface>();
        ground.transform().SetLocalScale({4, 1, 4});
        for (int i = 0; i < kObstacles; ++i) {
            auto& rock = e.CreateObject("Rock");
            rock.AddComponent<engine::BoxCollider>();
            rock.transform().SetPosition({-15.0f + static_cast<float>(i % 6) * 6, 0.5f, static_cast<float>(i / 6) * 6});
        }
        for (int i = 0; i < kItems; ++i) {
            auto& item = e.CreateObject("Cotton");
            item.AddComponent<engine::SphereCollider>().isTrigger = true;
            item.AddComponent<StackItem>();
            item.transform().SetPosition({-6.0f + static_cast<float>(i % 12), 0.3f, 2.0f + static_cast<float>(i / 12)});
            item.transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        }
        engine::level::Kinds& kinds = Levels::GameKinds(e);
        auto& character = e.Instantiate(kinds.SharedTemplate("Player"));
        auto& rig = e.Instantiate(kinds.MakeTemplate("CameraRig"));
        rig.GetComponent<Players::CameraController>()->Player = character.transform();
        kinds.FindTemplate("CoinUI")->build(e, e.CreateObject("CoinUI"));
        e.CreateObject("LevelInfo").AddComponent<Managers::LevelInfo>();
    });
}

// The client with the busy level in play (or, with no scene setup, the game's own first level as
// a new player gets it), the character walking.
struct Client {
    std::unique_ptr<Desktop::DesktopApp> app;

    explicit Client(Desktop::DesktopApp::SceneSetup setup = RegisterBusyLevel) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Desktop::ClientOptions options;
        options.dataPath = "/tmp/threadworks-desktop-bench";
        std::filesystem::remove_all(options.dataPath);
        app = std::make_unique<Desktop::DesktopApp>(options, std::move(setup));
        for (int i = 0; i < 120 && !InState(Managers::GameStates::MENU); ++i) app->Frame(1.0f / 60);
        if (auto* game = Managers::GameManager::Instance.get()) game->SetGame();
        for (int i = 0; i < 10; ++i) app->Frame(1.0f / 60);
        app->engine().input().PointerDown({540, 600});
        app->Frame(1.0f / 60);
        app->engine().input().PointerMove({600, 700});
        for (int i = 0; i < 30; ++i) app->Frame(1.0f / 60);
    }
    static bool InState(Managers::GameStates state) {
        auto* game = Managers::GameManager::Instance.get();
        return game && game->GameState() == state;
    }
};

void BM_Logic(benchmark::State& state) {
    Client client;
    for (auto _ : state) client.app->engine().Step(1.0f / 60);
}
BENCHMARK(BM_Logic)->Unit(benchmark::kMicrosecond);

// Allocations per iteration of `step`, once warm, in the run's counters.
template <class F>
void CountAllocations(benchmark::State& state, F&& step) {
    for (int i = 0; i < 3; ++i) step();
    const long before = bench::Allocations();
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}

// The scene turned into shapes, and the screens into screen items: no display involved.
void BM_CollectShapes(benchmark::State& state) {
    Client client;
    Desktop::ShapeList shapes;
    CountAllocations(state, [&] { shapes.Collect(client.app->engine()); });
    state.counters["shapes"] = static_cast<double>(shapes.shapes().size());
}
BENCHMARK(BM_CollectShapes)->Unit(benchmark::kMicrosecond);

void BM_CollectScreens(benchmark::State& state) {
    Client client;
    Desktop::ScreenList screen;
    CountAllocations(state, [&] { screen.Collect(client.app->engine()); });
    state.counters["items"] = static_cast<double>(screen.items().size());
}
BENCHMARK(BM_CollectScreens)->Unit(benchmark::kMicrosecond);

// The whole drawing of a frame: shapes, screens (the level label, the money counter with its
// coin, the joystick), overlay off, finished by the renderer.
void BM_Draw(benchmark::State& state) {
    Client client;
    CountAllocations(state, [&] {
        client.app->Redraw();
        glFinish();
    });
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMicrosecond);

// The game's own level 1, whatever it holds today: its logic and its drawing.
void BM_Level1Logic(benchmark::State& state) {
    Client client{Desktop::DesktopApp::SceneSetup()};
    for (auto _ : state) client.app->engine().Step(1.0f / 60);
}
BENCHMARK(BM_Level1Logic)->Unit(benchmark::kMicrosecond);

void BM_Level1Draw(benchmark::State& state) {
    Client client{Desktop::DesktopApp::SceneSetup()};
    CountAllocations(state, [&] {
        client.app->Redraw();
        glFinish();
    });
}
BENCHMARK(BM_Level1Draw)->Unit(benchmark::kMicrosecond);

// The level's shapes alone, without the screens.
void BM_DrawShapes(benchmark::State& state) {
    Client client;
    Desktop::GlRenderer renderer;
    Desktop::ShapeList shapes;
    shapes.Collect(client.app->engine());
    for (auto _ : state) {
        renderer.Draw(shapes.shapes(), engine::Camera::main(), 540, 960);
        glFinish();
    }
}
BENCHMARK(BM_DrawShapes)->Unit(benchmark::kMicrosecond);

// The floor: the same window cleared through the same camera, with nothing to draw.
void BM_ClearOnly(benchmark::State& state) {
    Client client;
    Desktop::GlRenderer renderer;
    const std::vector<Desktop::DrawShape> nothing;
    for (auto _ : state) {
        renderer.Draw(nothing, engine::Camera::main(), 540, 960);
        glFinish();
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMicrosecond);

void Goals(const bench::Results& results) {
    const double draw = results.Time("BM_Draw"), clear = results.Time("BM_ClearOnly"), logic = results.Time("BM_Logic");
    if (draw > 0 && clear > 0) bench::Goal("desktop_draw_vs_clear", draw / clear, 40);
    if (draw > 0 && logic > 0) std::printf("draw / logic: %.2f\n", draw / logic);
    // Heap allocations of a warm frame's drawing, none wanted (Dear ImGui's own buffers and the
    // driver's are not counted: they do not go through operator new).
    bench::Goal("allocations_per_frame/desktop_shapes", results.Counter("BM_CollectShapes", "allocs_per_frame"), 0);
    bench::Goal("allocations_per_frame/desktop_screens", results.Counter("BM_CollectScreens", "allocs_per_frame"), 0);
    bench::Goal("allocations_per_frame/desktop_draw", results.Counter("BM_Draw", "allocs_per_frame"), 0);
    bench::Goal("allocations_per_frame/desktop_level1_draw", results.Counter("BM_Level1Draw", "allocs_per_frame"), 0);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, Goals); }
