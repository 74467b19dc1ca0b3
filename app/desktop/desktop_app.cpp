/*
 * Runs the game in an SDL window, or without a display for a screenshot. RunClient settles the
 * data folder and the display, builds a DesktopApp and calls Frame until the app closes or the
 * frames run out. Construction goes engine, input, window, sizes, scenes, and then loads the first
 * scene; Frame takes events, lets the autopilot or the player act, steps the engine, draws and
 * swaps. Input, drawing and capture share the sizes FollowWindowSize sets. OpenGL objects live
 * only while the context does, which fixes the order in OpenWindow and Shutdown.
 */
#include "app/desktop/desktop_app.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <variant>

#include "app/desktop/gl_renderer.h"
#include "app/desktop/palette.h"
#include "app/desktop/screen_painter.h"
#include "autopilot/autopilot.h"
#include "levels/app_scenes.h"
#include "managers/game/game_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "runner/run_setup.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The Clang test is
// nested because a preprocessor without __has_feature could not parse the call.
#define THREADWORKS_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THREADWORKS_LEAK_CHECKS 1
#endif
#endif
#ifdef THREADWORKS_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace Desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Mesa's OpenGL driver keeps a few kilobytes of what it allocates while it is loaded, draws and
// is unloaded (the same with a bare SDL window and context): the leak checker leaves alone what
// is allocated while this lives (the calls into SDL's window and OpenGL), and checks the rest.
struct DriverAllocations {
#ifdef THREADWORKS_LEAK_CHECKS
    // Disable and enable calls nest, so a guard may be opened while another is still in scope.
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() {}  // user-provided, so that a guard in scope counts as used
    ~DriverAllocations() {}
#endif
    // A copy would call enable a second time for a single disable and unbalance the pair.
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Call it straight after the SDL call that failed: the message is read here, and a later SDL call,
// such as those in Shutdown, could replace it.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

}  // namespace

// Coordinates outside the image give the nearest edge pixel. The image must hold at least one
// pixel, or there is no range to clamp to.
engine::Color FrameImage::At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Four bytes a pixel, row after row: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36. The casts keep the product out of int.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool FrameImage::WritePng(const std::string& path) const {
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        std::fprintf(stderr, "threadworks-desktop: cannot write the screenshot '%s'\n", path.c_str());
        return false;
    }
    return true;
}

// The engine comes first because the input bridge and the autopilot are both built on it.
DesktopApp::DesktopApp(const ClientOptions& options, SceneSetup setup) {
    engine::EngineSettings settings;
    settings.persistentDataPath = options.dataPath;
    if (options.seed) settings.randomSeed = *options.seed;
    _engine = std::make_unique<engine::Engine>(settings);
    _input = std::make_unique<InputBridge>(*_engine);
    if (options.autopilot) {
        _autopilot = std::make_unique<Autopilot::Autopilot>(*_engine);
        _input->SetFingerTaken(true);
    }
    // A constructor that throws gets no destructor call, so what the window opened is released by
    // hand before the exception goes on.
    try {
        OpenWindow(options);
        // Sets the game's resolution before the scenes are registered and loaded.
        FollowWindowSize();
        if (setup) {
            setup(*_engine);
        } else {
            // Either a message or the scenes. A message here and an error from registering both
            // become BadLevel, which RunClient reports without its hint about displays.
            const auto scenes = Runner::ScenesFor(options.level);
            if (const std::string* error = std::get_if<std::string>(&scenes)) throw BadLevel(*error);
            if (auto error = Levels::RegisterAppScenes(*_engine, std::get<Levels::AppScenes>(scenes)))
                throw BadLevel(error->What());
        }
    } catch (...) {
        Shutdown();
        throw;
    }
    _engine->LoadScene("Main");
}

// Each handle goes into its member as soon as it exists, so that after a failure halfway Shutdown
// can tell what there is to release.
void DesktopApp::OpenWindow(const ClientOptions& options) {
    const DriverAllocations driver;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) Fail("cannot open a window");
    // SDL chooses the window's pixel format from these attributes, so they have to be set before
    // the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _window = SDL_CreateWindow("Threadworks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) Fail("cannot open a window");
    _context = SDL_GL_CreateContext(_window);
    if (!_context) Fail("cannot get an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(_window, _context);
    // The renderer compiles shaders and fills buffers in its constructor, so the context must
    // already be current.
    _renderer = std::make_unique<GlRenderer>();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    _imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    // With null names Dear ImGui keeps no settings or log file in the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    _painter = std::make_unique<ScreenPainter>();
    ImGui_ImplSDL2_InitForOpenGL(_window, _context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DesktopApp::~DesktopApp() {
    // Close has already told the engine to quit if the player closed the window; this covers an
    // app destroyed while still running, so the engine is told once.
    if (!_closed) _engine->Quit();
    Shutdown();
}

// Also runs after a failed construction, so each step copes with something that was not opened.
// The handles are cleared, which leaves a second call nothing to delete.
void DesktopApp::Shutdown() {
    const DriverAllocations driver;
    if (_imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        _imgui = false;
    }
    // The renderer's destructor deletes OpenGL buffers, so these resets come before the context
    // goes.
    _painter.reset();
    _renderer.reset();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    SDL_Quit();
}

// The game's screen is the window scaled up until the phone screen it is laid out for fits.
void DesktopApp::FollowWindowSize() {
    // Window points and drawable pixels differ on high-density displays: the first serve layout
    // and input, the second the viewport and the capture.
    SDL_GetWindowSize(_window, &_windowSize.x, &_windowSize.y);
    SDL_GL_GetDrawableSize(_window, &_drawableSize.x, &_drawableSize.y);
    // At least 1 each way, since these sizes are divided by here and in ToWindow.
    _windowSize = {std::max(_windowSize.x, 1), std::max(_windowSize.y, 1)};
    _drawableSize = {std::max(_drawableSize.x, 1), std::max(_drawableSize.y, 1)};
    // The larger ratio wins, so both sides reach the phone's size. A window of 800 x 600 gives
    // 1.35 and 3.2; 3.2 makes the game's screen 2560 x 1920, wider than the phone but no shorter.
    const float scale =
        std::max(static_cast<float>(engine::Screen::kDefaultWidth) / static_cast<float>(_windowSize.x),
                 static_cast<float>(engine::Screen::kDefaultHeight) / static_cast<float>(_windowSize.y));
    _gameSize = {static_cast<int>(std::lround(static_cast<float>(_windowSize.x) * scale)),
                 static_cast<int>(std::lround(static_cast<float>(_windowSize.y) * scale))};
    engine::Screen::SetResolution(_gameSize.x, _gameSize.y);
    _input->SetSizes({static_cast<float>(_gameSize.x), static_cast<float>(_gameSize.y)},
                     {static_cast<float>(_windowSize.x), static_cast<float>(_windowSize.y)});
}

// Game y runs up and window y runs down, hence the flip. With a 1080 x 1920 screen in a 540 x 960
// window, (270, 480) becomes (135, 720).
engine::Vector2 DesktopApp::ToWindow(engine::Vector2 game) const {
    return {game.x / static_cast<float>(_gameSize.x) * static_cast<float>(_windowSize.x),
            (1 - game.y / static_cast<float>(_gameSize.y)) * static_cast<float>(_windowSize.y)};
}

void DesktopApp::Frame(float deltaTime) {
    const Clock::time_point now = Clock::now();
    if (_lastFrame) {
        const double seconds = std::chrono::duration<double>(now - *_lastFrame).count();
        // The first interval is taken whole, later ones count for a tenth: at 60 fps a single
        // frame of 100 ms gives 0.9 * 60 + 0.1 * 10 = 55. It measures real time, not deltaTime.
        if (seconds > 0) _times.fps = _times.fps == 0 ? 1 / seconds : 0.9 * _times.fps + 0.1 / seconds;
    }
    _lastFrame = now;
    HandleEvents();
    // Closing ends the frame here, so an engine that has been told to quit is not stepped or drawn
    // by it.
    if (_closed) return;
    // While paused the logic time keeps its last value, but drawing goes on so that the banner and
    // a resized window show.
    if (!_engine->paused()) {
        if (_autopilot)
            _autopilot->Act();
        else
            _input->BeforeFrame();
        const Clock::time_point start = Clock::now();
        _engine->Step(deltaTime);
        _times.logic = Milliseconds(Clock::now() - start);
    }
    Draw();
    const DriverAllocations driver;
    SDL_GL_SwapWindow(_window);
}

// Empties SDL's queue. Dear ImGui sees each event before the bridge turns it into an action; a
// quit returns at once and leaves later events unread.
void DesktopApp::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        switch (_input->Handle(event)) {
            case InputBridge::Action::None:
                break;
            case InputBridge::Action::Quit:
                Close();
                return;
            case InputBridge::Action::TogglePause:
                _input->Release();
                _engine->SetApplicationPause(!_engine->paused());
                break;
            case InputBridge::Action::ToggleOverlay:
                _overlay = !_overlay;
                break;
            case InputBridge::Action::Resized:
                // Events are read while paused too, so the sizes follow the window even then.
                FollowWindowSize();
                break;
        }
    }
}

// The window and context stay until the destructor, so Capture can still draw after this.
void DesktopApp::Close() {
    _engine->Quit();
    _closed = true;
}

// The level goes first and the screens are painted over it. Collecting shapes and items stays
// outside the driver guards, so the leak checker still watches it.
void DesktopApp::Draw() {
    const Clock::time_point start = Clock::now();
    _shapes.Collect(*_engine);
    {
        const DriverAllocations driver;
        _renderer->Draw(_shapes.shapes(), engine::Camera::main(), _drawableSize.x, _drawableSize.y);
    }
    _screen.Collect(*_engine);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The SDL backend has just written DeltaTime and ImGui::NewFrame needs it positive, so the
    // correction belongs between the two.
    io.DeltaTime = std::max(io.DeltaTime, 1e-4f);  // two draws of one frame come close together
    ImGui::NewFrame();
    // The width alone gives the scale, because FollowWindowSize scales both axes alike: 540 / 1080
    // = 0.5.
    _painter->Paint(_screen.items(), {static_cast<float>(_windowSize.x) / static_cast<float>(_gameSize.x),
                                      static_cast<float>(_gameSize.y)});
    if (_engine->paused()) _painter->Banner("PAUSED  (Esc goes on)");
    if (_overlay) DrawOverlay();
    ImGui::Render();
    const DriverAllocations driver;
    glViewport(0, 0, _drawableSize.x, _drawableSize.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Ends before the swap, and OpenGL may still be working through its queue, so this is the cost
    // of issuing the drawing.
    _times.draw = Milliseconds(Clock::now() - start);
}

void DesktopApp::DrawOverlay() {
    ImGui::SetNextWindowPos({8, 8});
    ImGui::SetNextWindowBgAlpha(0.75f);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    ImGui::Begin("Developer (F1)", nullptr, kFlags);
    ImGui::Text("%.0f fps", _times.fps);
    // The draw time is that of the previous Draw, since the current one is still being measured.
    ImGui::Text("logic %.2f ms   draw %.2f ms", _times.logic, _times.draw);
    const Managers::GameManager* game = Managers::GameManager::Instance.get();
    ImGui::Text("state %s", game ? Managers::GameStateName(game->GameState()) : "(no game yet)");
    ImGui::Text("tutorial step %d", _engine->store().GetInt("TutorialStep"));
    if (_autopilot) ImGui::Text("autopilot: %s, %d taps", _autopilot->activity(), _autopilot->taps());
    ImGui::Text("scene %s, screen %d x %d", _engine->activeScene().name().c_str(), _gameSize.x, _gameSize.y);
    ImGui::Text("%zu shapes, %zu screen items", _shapes.shapes().size(), _screen.items().size());
    ImGui::Separator();
    int column = 0;
    for (const Kind* kind : AllKinds()) {
        const engine::Color c = kind->color;
        ImGui::ColorButton(
            kind->name.data(), ImVec4(c.r, c.g, c.b, c.a),
            ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoDragDrop | ImGuiColorEditFlags_AlphaPreview,
            {10, 10});
        ImGui::SameLine();
        ImGui::TextUnformatted(kind->name.data(), kind->name.data() + kind->name.size());
        // Three kinds to a row: after the first the cursor moves to 128, after the second to 248,
        // and after the third it is left to start a new line.
        if (++column % 3 != 0) ImGui::SameLine(static_cast<float>(column % 3) * 120 + 8);
    }
    ImGui::End();
}

FrameImage DesktopApp::Capture() {
    // A swap leaves the back buffer undefined, so the picture is drawn afresh before it is read.
    Draw();
    FrameImage image;
    image.width = _drawableSize.x;
    image.height = _drawableSize.y;
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    {
        const DriverAllocations driver;
        // Rows follow each other without padding, as the size of the vector assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }
    // OpenGL's rows run from the bottom.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Each row in the upper half trades places with its mirror. With 5 rows, 0 swaps with 4 and 1
    // with 3, and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y) * row));
    // Blending works on alpha too: a shape of alpha 0.5 over an opaque pixel can leave 0.75, which
    // would make the PNG see-through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
    return image;
}

// Returns 0 on success, 1 when the screenshot cannot be written or errors were logged during a
// screenshot run, and 2 when preparation fails or a runtime error is caught.
int RunClient(const ClientOptions& given) {
    ClientOptions options = given;
    if (options.dataPath.empty()) options.dataPath = engine::Files::DefaultPersistentDataPath();
    if (const std::optional<std::string> problem = Runner::PrepareDataFolder(options.dataPath)) {
        std::fprintf(stderr, "threadworks-desktop: %s\n", problem->c_str());
        return 2;
    }
    const bool headless = !options.screenshotPath.empty();
    // No display needed for a screenshot, unless SDL_VIDEODRIVER asks for one.
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Without a display SDL would fall back on a window nobody sees.
    if (!headless && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "threadworks-desktop: there is no display to open a window on (DISPLAY is not set); use "
                     "--screenshot FILE.png, or run under xvfb-run\n");
        return 2;
    }

    // Made before the app so that errors logged while it is being built count as well.
    std::optional<engine::LogCapture> log;
    if (headless) log.emplace(true);
    try {
        DesktopApp app(options);
        // The swap interval applies to the current context, so the app must exist first. A
        // screenshot run does not wait for the display.
        SDL_GL_SetSwapInterval(headless ? 0 : 1);
        if (headless) {
            // A fixed step makes game time depend on the frame count alone: 120 frames are two
            // seconds on any machine. With 0 frames the freshly loaded state is captured.
            for (int i = 0; i < options.frames && !app.closed(); ++i) app.Frame(1.0f / 60.0f);
            if (!app.Capture().WritePng(options.screenshotPath)) return 1;
            std::printf("threadworks-desktop: wrote %s (%d x %d, after %d frames)\n", options.screenshotPath.c_str(),
                        app.windowWidth(), app.windowHeight(), options.frames);
            return log->Count(engine::LogLevel::Error) > 0 ? 1 : 0;
        }
        Clock::time_point last = Clock::now();
        // Here 0 frames means no limit.
        for (int frame = 0; !app.closed() && (options.frames == 0 || frame < options.frames); ++frame) {
            const Clock::time_point now = Clock::now();
            const float seconds = std::chrono::duration<float>(now - last).count();
            last = now;
            // A stall of two seconds advances the game by only 0.1, and the first frame, with
            // almost no time behind it, still gets 1/240.
            app.Frame(std::clamp(seconds, 1.0f / 240.0f, 0.1f));
        }
        return 0;
    } catch (const BadLevel& e) {
        // BadLevel is a runtime_error, so its handler has to stand before the general one.
        std::fprintf(stderr, "threadworks-desktop: %s\n", e.what());
        return 2;
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "threadworks-desktop: %s\n", e.what());
        if (!headless)
            std::fprintf(stderr, "threadworks-desktop: without a display, use --screenshot FILE.png or xvfb-run\n");
        return 2;
    }
}

}  // namespace Desktop
