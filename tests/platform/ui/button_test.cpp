/*
 * Presses buttons directly in code and checks whether the press is accepted and which callbacks
 * run. ScreenTree builds a small hierarchy in which canvas, groups, objects and button can each
 * refuse the press, with a listener that counts clicks. The remaining tests cover listeners:
 * AddListener returns a Subscription that keeps the callback registered only while it is held,
 * whereas a persistent listener needs no token. Callbacks that throw, add listeners or destroy the
 * button must not stop the others.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

// A screen: canvas and group > panel with a second group > button that counts its clicks.
struct ScreenTree {
    // The member initialisers run in declaration order before this body, each using members above
    // it, so `engine` must stay first and the button exists when the listener is added.
    explicit ScreenTree(Engine& e) : engine(e) {
        counting = button.AddListener([this] { ++clicks; });
    }
    // The listener holds `this`, so a copied tree would share nothing with the counter that its
    // button increments.
    ScreenTree(const ScreenTree&) = delete;

    Engine& engine;
    GameObject& screen = engine.CreateObject("Screen");
    Canvas& canvas = screen.AddComponent<Canvas>();
    CanvasGroup& screenGroup = screen.AddComponent<CanvasGroup>();
    GameObject& panel = engine.CreateObject("Panel", &screen.transform());
    CanvasGroup& panelGroup = panel.AddComponent<CanvasGroup>();
    GameObject& buttonObject = engine.CreateObject("Button", &panel.transform());
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    // Declared after `clicks`, and so destroyed before it: the listener is gone before the counter
    // it writes to.
    Subscription counting;
};

class ButtonTest : public testing_support::EngineTest {
protected:
    ScreenTree ui{Engine()};
    Button& button = ui.button;
    int& clicks = ui.clicks;
};

TEST_F(ButtonTest, PressIsRefusedWhereAPlayerCouldNotPress) {
    struct Case {
        const char* what;
        std::function<void(ScreenTree&)> set;
        bool pressable;
    };
    const auto close = [](CanvasGroup& g) {  // a screen group switched off
        // Transparency by itself does not refuse a press, as a case below shows; the two flags do.
        g.SetAlpha(0);
        g.interactable = false;
        g.blocksRaycasts = false;
    };
    const Case cases[] = {
        {"everything open", [](ScreenTree&) {}, true},
        {"button disabled", [](ScreenTree& t) { t.button.SetEnabled(false); }, false},
        {"button object off", [](ScreenTree& t) { t.buttonObject.SetActive(false); }, false},
        {"screen object off", [](ScreenTree& t) { t.screen.SetActive(false); }, false},
        {"button not interactable", [](ScreenTree& t) { t.button.interactable = false; }, false},
        {"closed screen group", [close](ScreenTree& t) { close(t.screenGroup); }, false},
        {"group not interactable", [](ScreenTree& t) { t.panelGroup.interactable = false; }, false},
        {"group lets touches through", [](ScreenTree& t) { t.screenGroup.blocksRaycasts = false; }, false},
        {"transparent but open group", [](ScreenTree& t) { t.screenGroup.SetAlpha(0); }, true},
        {"closed group switched off",
         [close](ScreenTree& t) {
             close(t.screenGroup);
             // A disabled group no longer has a say, so its closed settings stop mattering.
             t.screenGroup.SetEnabled(false);
         },
         true},
        {"inner group ignores a closed outer one",
         [close](ScreenTree& t) {
             close(t.screenGroup);
             // The button looks at the inner group, which is open, and the search for groups stops
             // there before the closed outer one.
             t.panelGroup.ignoreParentGroups = true;
         },
         true},
        {"canvas switched off", [](ScreenTree& t) { t.canvas.SetEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        RestartEngine();
        // A tree of its own, because the fixture's was built in the engine that the restart
        // replaces.
        ScreenTree t(Engine());
        c.set(t);
        EXPECT_EQ(t.button.Press(), c.pressable) << c.what;
        // Checked beside the return value so that a refused press is known to have run no
        // callback.
        EXPECT_EQ(t.clicks, c.pressable ? 1 : 0) << c.what;
    }
}

TEST_F(ButtonTest, CallbacksRunInOrderAndOnlyThoseListedWhenThePressBegan) {
    std::vector<std::string> calls;
    // Drops the tree's own counting listener, leaving only those added here.
    button.RemoveAllListeners();
    Subscription first = button.AddListener([&] { calls.push_back("first"); });
    Subscription late;
    const Subscription second = button.AddListener([&] {
        calls.push_back("second");
        // The token is empty until the first press, so the listener is added once, however often
        // this callback runs.
        if (!late) late = button.AddListener([&] { calls.push_back("late"); });
    });
    EXPECT_TRUE(button.Press());
    // "late" was added during this press and has to wait for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    first.Reset();
    EXPECT_FALSE(first.active());
    button.Press();
    // The released listener is gone, and the remaining ones keep their order.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
}

TEST_F(ButtonTest, AListenerEndsWithItsTokenAndAPersistentOneWithTheButton) {
    int kept = 0;
    {
        // Ends with the block, before the press. Had it survived, `kept` would be 11 instead of
        // 10.
        const Subscription scoped = button.AddListener([&] { ++kept; });
    }
    button.AddPersistentListener([&] { kept += 10; });
    button.Press();
    EXPECT_EQ(kept, 10);
    EXPECT_EQ(button.listenerCount(), 2u) << "the counting listener and the persistent one";
    Button& copy = *Engine().Instantiate(ui.buttonObject).GetComponent<Button>();
    EXPECT_EQ(copy.listenerCount(), 0u) << "a copy starts without listeners";
}

TEST_F(ButtonTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    // Added after the tree's counter and ahead of the next one, so the throw happens between two
    // working callbacks.
    const Subscription failing = button.AddListener([] { throw std::runtime_error("boom"); });
    const Subscription counting = button.AddListener([this] { ++clicks; });
    LogCapture log;
    EXPECT_TRUE(button.Press());
    // One click from the tree's listener and one from the listener behind the failing one.
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Exception in click callback of Button: boom"));
    EXPECT_EQ(log.Lines()[0].context, "Button");
}

TEST_F(ButtonTest, ACallbackMayDestroyItsOwnButton) {
    // The button disappears in the middle of its own press, with one callback still to run. The
    // tokens are released later still, when the button no longer exists.
    const Subscription destroying = button.AddListener([this] { Engine().DestroyImmediate(ui.buttonObject); });
    const Subscription counting = button.AddListener([this] { ++clicks; });
    EXPECT_TRUE(button.Press());
    // The tree's listener counted before the destruction, `counting` after it.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Engine().Find("Button"), nullptr);
}

}  // namespace
