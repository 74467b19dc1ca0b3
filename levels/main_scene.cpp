/*
 * Builds the persistent managers and the screens of the main scene as templates that level files
 * name by kind. RegisterMainSceneKinds only stores the build functions; the objects appear when a
 * template is made, and a screen's root first becomes a full-screen group and is then filled by
 * its builder. The builders create the controls in code and hand them to the screen's manager
 * component through its fields. Buttons that act on the game look up the running GameManager at
 * the moment of the press.
 */
#include <string>

#include "levels/app_scenes.h"
#include "levels/game_kinds.h"
#include "managers/game/game_manager.h"
#include "managers/screens/game_canvas_manager.h"
#include "managers/screens/game_over_canvas_manager.h"
#include "managers/screens/level_complete_canvas_manager.h"
#include "managers/screens/menu_canvas_manager.h"
#include "managers/settings/audio_manager.h"
#include "managers/settings/particle_manager.h"
#include "managers/settings/setting_manager.h"
#include "managers/settings/settings_panel_manager.h"
#include "platform/level/kinds.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/ui.h"

namespace Levels {
namespace {

using engine::Engine;
using engine::GameObject;

// Parents the new object at once, so everything a builder makes hangs below the template's root.
GameObject& Child(Engine& e, GameObject& parent, std::string_view name) {
    return e.CreateObject(std::string(name), &parent.transform());
}

// A button of `size` pixels whose middle is `offset` pixels from the middle of its parent.
engine::Button& MakeButton(Engine& e, GameObject& parent, std::string_view name, std::string label,
                           engine::Vector2 offset, engine::Vector2 size) {
    auto& go = Child(e, parent, name);
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    // Y grows upward: the start button's offset {0, -500} puts its middle 500 pixels below the
    // parent's, and with a height of 180 it covers -590 to -410.
    rect.SetAnchoredPosition(offset);
    go.AddComponent<engine::Image>();
    auto& button = go.AddComponent<engine::Button>();
    Child(e, go, "Label").AddComponent<engine::TextLabel>().SetText(std::move(label));
    return button;
}

// Returns the object rather than the label, since callers need different parts of it: BuildGame
// takes the rectangle and the text, while the level-complete and game-over managers are given the
// object.
GameObject& MakeText(Engine& e, GameObject& parent, std::string_view name, std::string text) {
    auto& go = Child(e, parent, name);
    go.AddComponent<engine::RectTransform>();
    go.AddComponent<engine::TextLabel>().SetText(std::move(text));
    return go;
}

// A rectangle stretched over the whole of its parent's.
engine::RectTransform& Stretch(engine::RectTransform& rect) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
    // size, so zero makes the two equal. A width of 600 left here would make the rectangle 600
    // pixels wider than its parent.
    rect.sizeDelta = {0, 0};
    return rect;
}

// A screen group: a full-screen rectangle with a canvas group, switched by UIManager.
void MakeGroup(GameObject& go) {
    Stretch(go.AddComponent<engine::RectTransform>());
    go.AddComponent<engine::CanvasGroup>();
    go.AddComponent<UI::CanvasGrupItem>();
}

// Calls a GameManager operation on the running instance when the button is pressed.
void BindToGame(engine::Button& button, void (Managers::GameManager::*operation)()) {
    // Only the member pointer is captured. The instance is looked up at each press, so the button
    // can be built before the manager exists, and a press while there is none does nothing.
    button.AddPersistentListener([operation] {
        if (Managers::GameManager* game = Managers::GameManager::Instance.get()) (game->*operation)();
    });
}

void BuildMenu(Engine& e, GameObject& group) {
    // Laid out on the portrait phone screen, in pixels from its middle.
    BindToGame(MakeButton(e, group, StartButtonName, "TAP TO START", {0, -500}, {600, 180}),
               &Managers::GameManager::SetGame);

    auto& backdrop = Child(e, group, "SettingsBackground");
    backdrop.AddComponent<engine::RectTransform>();
    // Colour parts run from 0 to 1, so black at alpha 0.6 lets 40 percent of what lies behind it
    // show through.
    backdrop.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});
    backdrop.AddComponent<engine::CanvasGroup>();
    // Added before the settings button is made, because that button's listener captures a handle
    // to this component.
    auto& menu = group.AddComponent<UI::CanvasManagers::MenüCanvasManager>();
    menu.settingsBackground = backdrop;

    auto& panelObject = Child(e, group, "SettingsPanel");
    panelObject.AddComponent<engine::RectTransform>();
    // The three square buttons of the panel form a column at x 420, with middles at 840, 680 and
    // 520. That is a step of 160 for a height of 140, which leaves 20 pixels between them.
    auto& settingsButton = MakeButton(e, panelObject, SettingsButtonName, "<sprite=0>", {420, 840}, {140, 140});
    // The handle reads as null once the menu manager is destroyed, so a late press does nothing
    // instead of calling a dead object.
    settingsButton.AddPersistentListener([menu = engine::Handle<UI::CanvasManagers::MenüCanvasManager>(menu)] {
        if (menu) menu->OnOffSettings();
    });
    auto& panel = panelObject.AddComponent<UI::SettingsPanelManager>();
    // The panel shares this button with the menu manager, whose listener is already on it.
    panel.SettingsButton = settingsButton;
    panel.soundBtn = MakeButton(e, panelObject, SoundButtonName, "SOUND", {420, 680}, {140, 140});
    panel.soundImage = Child(e, panelObject, "SoundIcon").AddComponent<engine::Image>();
    panel.soundEnabledIcon = "sound_on";
    panel.soundDisabledIcon = "sound_off";
    panel.vibrationBtn = MakeButton(e, panelObject, VibrationButtonName, "VIBRATION", {420, 520}, {140, 140});
    panel.vibrationImage = Child(e, panelObject, "VibrationIcon").AddComponent<engine::Image>();
    panel.vibrationEnabledIcon = "vibration_on";
    panel.vibrationDisabledIcon = "vibration_off";
}

void BuildGame(Engine& e, GameObject& group) {
    // At the top of the screen, clear of the character in its middle and the money counter in the
    // top-right corner.
    auto& label = MakeText(e, group, LevelLabelName, "LEVEL 1");
    // GetComponent cannot return null here or below, since MakeText adds both the rectangle and
    // the label.
    label.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 820});
    auto& manager = group.AddComponent<UI::CanvasManagers::GameCanvasManager>();
    manager.level = label.GetComponent<engine::TextLabel>();
    manager.levelRec = label.GetComponent<engine::RectTransform>();
}

void BuildLevelComplete(Engine& e, GameObject& group) {
    // A tap anywhere on the screen goes on; the control shown on it is a child that the screen's
    // manager scales.
    auto& tapArea = Child(e, group, NextLevelButtonName);
    Stretch(tapArea.AddComponent<engine::RectTransform>());
    // Alpha 0 keeps the full-screen image from hiding the screen behind it, while the button still
    // has an area to be tapped.
    tapArea.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});
    BindToGame(tapArea.AddComponent<engine::Button>(), &Managers::GameManager::LoadNextLevel);
    // The visible control has no Button of its own. Taps count through the area around it, so
    // scaling the control does not change where a tap is taken.
    auto& shown = Child(e, tapArea, "NextLevel");
    auto& shownRect = shown.AddComponent<engine::RectTransform>();
    shownRect.sizeDelta = {600, 180};
    shownRect.SetAnchoredPosition({0, -500});
    shown.AddComponent<engine::Image>();
    Child(e, shown, "Label").AddComponent<engine::TextLabel>().SetText("NEXT LEVEL");
    auto& manager = group.AddComponent<UI::CanvasManagers::LevelCompleteCanvasManager>();
    manager.nextLevel = shown;
    manager.levelCompleteText = MakeText(e, group, "LevelCompleteText", "LEVEL COMPLETE");
    manager.levelComplete = MakeText(e, group, "LevelComplete", "<sprite=0>");
    auto& confetti = Child(e, group, "Conffety");
    // With play-on-awake off the confetti does not burst as soon as the screen is built; it waits
    // to be started through the object stored in the manager.
    confetti.AddComponent<engine::ParticleSystem>().SetPlayOnAwake(false);
    manager.conffety = confetti;
}

void BuildGameOver(Engine& e, GameObject& group) {
    auto& retry = MakeButton(e, group, TryAgainButtonName, "TRY AGAIN", {0, -500}, {600, 180});
    // Written out because BindToGame takes only members of GameManager, and LoadCurrentLevel
    // belongs to the LevelManager. Both links are checked, so a press without a running game or
    // without a level manager does nothing.
    retry.AddPersistentListener([] {
        if (Managers::GameManager* game = Managers::GameManager::Instance.get())
            if (game->LevelManager) game->LevelManager->LoadCurrentLevel();
    });
    auto& manager = group.AddComponent<UI::CanvasManagers::GameOverCanvasManager>();
    manager.tryAgain = retry.gameObject();
    manager.gameOverText = MakeText(e, group, "GameOverText", "GAME OVER");
}

// Unlike the other four screens this one gets no manager component, so it is switched as a group
// and its text stays as set here.
void BuildLoading(Engine& e, GameObject& group) { MakeText(e, group, "LoadingText", "LOADING"); }

// Every track made here loops. The caller chooses whether it starts by itself: the menu loop does,
// the game loop waits to be played.
Utility::Audio::Sound Music(Utility::Audio::SoundEnum name, const char* clip, bool playAtStart) {
    Utility::Audio::Sound sound;
    sound.Name = name;
    sound.SoundClip = engine::AudioClip(clip, 60.0f);
    sound.Loop = true;
    sound.PlayAtStart = playAtStart;
    return sound;
}

}  // namespace

void RegisterMainSceneKinds(engine::level::Kinds& kinds) {
    // GameManager placed first: a duplicate switches its whole object off before anything else on
    // it wakes.
    kinds.Template("GameManager",
                   "the persistent managers: game state, levels, analytics, settings and the random effect",
                   [](Engine& e, GameObject& root) {
                       auto& game = root.AddComponent<Managers::GameManager>();
                       // The level manager sits on the same object as the GameManager, and the
                       // reference set here is the one the retry button follows.
                       game.LevelManager = root.AddComponent<Managers::LevelManager>();
                       game.analyticsHelper = root.AddComponent<Analytics::AnalyticsHelper>();
                       root.AddComponent<Analytics::AppEventAnalyticsHelper>();
                       root.AddComponent<Managers::SettingManager>();

                       // The random effect: a switched-off template under the kept root, so it
                       // outlives the scene.
                       auto& particles = root.AddComponent<Managers::ParticleManager>();
                       auto& sparkles = Child(e, root, "Sparkles");
                       // Switched off before the particle system is added, so the effect does not
                       // start playing on the template itself.
                       sparkles.SetActive(false);
                       auto& effect = sparkles.AddComponent<engine::ParticleSystem>();
                       // Without looping the effect runs for its duration and ends by itself; a
                       // looping one would go on until something stopped it.
                       effect.SetLoop(false);
                       effect.SetDuration(1.0f);
                       // With a single entry the random choice has one outcome; further effects
                       // are added by pushing them here in the same way.
                       particles.ParticleList.push_back(effect);
                   });
    // Makes only the canvas and its manager. The screen groups are kinds of their own, registered
    // below, so a level file has to place them.
    kinds.Template("UIManager", "the screen canvas that shows one of the five screen groups",
                   [](Engine&, GameObject& root) {
                       root.AddComponent<engine::Canvas>();
                       root.AddComponent<engine::RectTransform>();  // spans the screen
                       root.AddComponent<Managers::UIManager>();
                   });
    // The five screen groups, each built into its group by the screen's own builder.
    struct Screen {
        const char* kind;
        const char* summary;
        void (*build)(Engine&, GameObject&);
    };
    // The table is gone when the loop ends, but the build functions run later. The lambda
    // therefore copies the function pointer out of the entry; a reference to the entry would
    // dangle.
    for (const Screen& screen : {
             Screen{"MenuScreen", "the menu's screen group: start button, settings backdrop and panel", &BuildMenu},
             Screen{"GameScreen", "the game's screen group with the level label", &BuildGame},
             Screen{"LevelCompleteScreen", "the level-complete screen group with the next-level button",
                    &BuildLevelComplete},
             Screen{"GameOverScreen", "the game-over screen group with the retry button", &BuildGameOver},
             Screen{"LoadingScreen", "the loading view's screen group", &BuildLoading},
         })
        kinds.Template(screen.kind, screen.summary, [build = screen.build](Engine& e, GameObject& root) {
            // The group parts go on first, so the builder adds its children and manager to an
            // object that already has its full-screen rectangle and canvas group.
            MakeGroup(root);
            build(e, root);
        });
    kinds.Template("AudioManager", "the persistent sound list: the menu and game music loops",
                   [](Engine&, GameObject& root) {
                       root.AddComponent<Utility::Audio::AudioManager>().Sounds = {
                           Music(Utility::Audio::SoundEnum::MENULOOP, "MenuLoop", true),
                           Music(Utility::Audio::SoundEnum::GAMELOOP, "GameLoop", false)};
                   });
}

}  // namespace Levels
