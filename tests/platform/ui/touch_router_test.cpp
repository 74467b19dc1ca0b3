/*
 * Sends pointer input through the engine frame by frame and checks which button, if one, receives
 * the click. The fixture builds canvases and buttons with known pixel rectangles, and each button
 * logs its name when clicked, so the log tells who took a tap. A touch goes down, may move, and is
 * released, with a frame after each event so that the engine can handle it. The later tests add a
 * joystick that reads the same pointer: a touch belongs to whichever of the two it started on.
 */
#include "platform/ui/touch_router.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/camera/screen.h"
#include "platform/joystick/floating_joystick.h"
#include "platform/ui/ui.h"
#include "touch.h"

using namespace engine;

namespace {

// Screen-space canvases on the default 1080 x 1920 screen, with buttons that log their clicks.
class TouchTest : public testing_support::EngineTest {
protected:
    // Belongs to the fixture and not to the engine, so tests that restart the engine in a loop
    // must clear it themselves.
    std::vector<std::string> clicks;

    GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject& object = Engine().CreateObject(name);
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        object.AddComponent<RectTransform>();
        return object;
    }
    // A button of `size` pixels whose middle is `offset` pixels from its parent's middle.
    Button& MakeButton(GameObject& parent, const std::string& name, Vector2 offset = {}, Vector2 size = {200, 100}) {
        GameObject& object = Engine().CreateObject(name, &parent.transform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(offset);
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        // Persistent, so that no token has to be kept; the name is copied into the callback
        // because it outlives this call.
        button.AddPersistentListener([this, name] { clicks.push_back(name); });
        return button;
    }
    // One frame for each point: down at the first, moved through the others, released after the
    // last.
    void Touch(const std::vector<Vector2>& path) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (i == 0)
                Engine().input().PointerDown(path[i]);
            else
                Engine().input().PointerMove(path[i]);
            Frames(1);
        }
        // The release gets a frame of its own, at the last point of the path. A press and release
        // within one frame is not what these tests exercise.
        Engine().input().PointerUp();
        Frames(1);
    }
    static constexpr Vector2 kMiddle{540, 960};
};

TEST_F(TouchTest, ScreenRectanglesHangFromTheTopCanvasWhichSpansTheScreen) {
    GameObject& canvas = MakeCanvas("Canvas", 0);
    canvas.transform().SetPosition({3, 4, 0});  // where the canvas object stands does not matter
    Button& corner = MakeButton(canvas, "Corner");
    auto& cornerRect = *corner.GetComponent<RectTransform>();
    cornerRect.anchorMin = cornerRect.anchorMax = {1, 1};  // pinned to the top-right corner
    cornerRect.pivot = {1, 1};
    cornerRect.SetAnchoredPosition({-20, -30});
    // The top-right corner of the button is at (1080 - 20, 1920 - 30) = (1060, 1890). Taking off
    // its 200 x 100 size gives the lower-left corner, (860, 1790).
    EXPECT_EQ(cornerRect.screenRect(), (Rect{860, 1790, 200, 100}));
    // The middle of that rectangle: 860 + 100 and 1790 + 50.
    EXPECT_EQ(corner.touchPoint(), Vector2(960, 1840));

    GameObject& panel = Engine().CreateObject("Panel", &canvas.transform());
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 1};
    // With the anchors on opposite corners, sizeDelta is added to the parent's size, so zero means
    // exactly as large as the parent.
    panelRect.sizeDelta = {};
    EXPECT_EQ(panelRect.screenRect(), (Rect{0, 0, 1080, 1920}));
    Screen::SetResolution(720, 1280);
    // No frame is run after the change of resolution, so the rectangle has to follow the screen at
    // once.
    EXPECT_EQ(panelRect.screenRect(), (Rect{0, 0, 720, 1280}));

    Button& shrunk = MakeButton(panel, "Shrunk", {100, 0});
    shrunk.transform().SetLocalScale(Vector3::zero());
    // The panel's middle is now (360, 640), and the offset of 100 puts the button at 460. A zero
    // scale leaves a point there, not a missing rectangle.
    EXPECT_EQ(shrunk.GetComponent<RectTransform>()->screenRect(), (Rect{460, 640, 0, 0}));

    canvas.GetComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    // On a world-space canvas the button has no place in screen pixels, so the result is empty
    // rather than some default point. The same holds below for an object under no canvas.
    EXPECT_EQ(corner.touchPoint(), std::nullopt);
    GameObject& loose = Engine().CreateObject("Loose");
    EXPECT_EQ(loose.AddComponent<RectTransform>().screenRect(), std::nullopt);
    EXPECT_EQ(loose.AddComponent<Button>().touchPoint(), std::nullopt);
}

TEST_F(TouchTest, TheTopButtonTakesTheTap) {
    struct Case {
        const char* what;
        int firstOrder, secondOrder;  // sorting orders of the two canvases, the first made first
        const char* expected;
    };
    const Case cases[] = {
        {"higher order, made first", 5, 0, "First"},
        {"higher order, made last", 0, 5, "Second"},
        {"negative orders", -1, -3, "First"},
        {"same order: the one drawn last", 2, 2, "Second"},
    };
    for (const Case& c : cases) {
        RestartEngine();
        clicks.clear();
        MakeButton(MakeCanvas("FirstCanvas", c.firstOrder), "First");
        // Shifted by (50, 20) it covers 490..690 x 930..1030. The first covers 440..640 x
        // 910..1010, so the middle of the screen lies on both and only the order decides.
        MakeButton(MakeCanvas("SecondCanvas", c.secondOrder), "Second", {50, 20});
        Touch({kMiddle});
        EXPECT_EQ(clicks, std::vector<std::string>{c.expected}) << c.what;
    }

    // On one canvas, a later sibling draws over an earlier one and a child over its parent.
    RestartEngine();
    clicks.clear();
    GameObject& canvas = MakeCanvas("Canvas", 0);
    // The large parent spans 240..840 x 660..1260 and so lies beneath both buttons made next.
    Button& parent = MakeButton(canvas, "Parent", {}, {600, 600});
    MakeButton(parent.gameObject(), "Child");
    // Covers 590..790 x 910..1010, which overlaps the right edge of the child but leaves the
    // middle of the screen to it.
    MakeButton(canvas, "Sibling", {150, 0});
    Touch({{540, 960}});
    // At x 700 the child, which ends at 640, is out of reach, so the sibling and the parent
    // compete.
    Touch({{700, 960}});
    // At y 1200 only the parent is under the touch.
    Touch({{540, 1200}});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Child", "Sibling", "Parent"}));
}

TEST_F(TouchTest, AButtonAPlayerCouldNotPressTakesNoTap) {
    struct Case {
        const char* what;
        std::function<void(GameObject& canvas, CanvasGroup& group, Button& button)> set;
    };
    const Case cases[] = {
        {"button object off", [](GameObject&, CanvasGroup&, Button& b) { b.gameObject().SetActive(false); }},
        {"button disabled", [](GameObject&, CanvasGroup&, Button& b) { b.SetEnabled(false); }},
        {"button not interactable", [](GameObject&, CanvasGroup&, Button& b) { b.interactable = false; }},
        {"group not interactable", [](GameObject&, CanvasGroup& g, Button&) { g.interactable = false; }},
        {"group lets touches through", [](GameObject&, CanvasGroup& g, Button&) { g.blocksRaycasts = false; }},
        {"canvas switched off",
         [](GameObject& c, CanvasGroup&, Button&) { c.GetComponent<Canvas>()->SetEnabled(false); }},
        {"image out of touches",
         [](GameObject&, CanvasGroup&, Button& b) { b.GetComponent<Image>()->raycastTarget = false; }},
        {"scaled to nothing",
         [](GameObject&, CanvasGroup&, Button& b) { b.transform().SetLocalScale(Vector3::zero()); }},
        {"application paused", [this](GameObject&, CanvasGroup&, Button&) { Engine().SetApplicationPause(true); }},
        {"world-space canvas", [](GameObject& c, CanvasGroup&,
                                  Button&) { c.GetComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace; }},
    };
    for (const Case& c : cases) {
        RestartEngine();
        clicks.clear();
        GameObject& canvas = MakeCanvas("Canvas", 0);
        GameObject& screen = Engine().CreateObject("Screen", &canvas.transform());
        screen.AddComponent<RectTransform>();
        // The group sits between the canvas and the button, so a case can close the group without
        // touching either.
        CanvasGroup& group = screen.AddComponent<CanvasGroup>();
        Button& button = MakeButton(screen, "Button");
        // The change is made once everything stands and before the touch, so it alone separates
        // the case from an ordinary tap that would click.
        c.set(canvas, group, button);
        Touch({kMiddle});
        EXPECT_TRUE(clicks.empty()) << c.what;
    }
}

TEST_F(TouchTest, AClosedScreenOnTopLetsTheTapThroughToTheOneBeneath) {
    GameObject& canvas = MakeCanvas("Canvas", 0);
    MakeButton(canvas, "Beneath");
    // Made after the button beneath, so it draws over it, and both buttons cover the same 200 x
    // 100 pixels in the middle.
    GameObject& screen = Engine().CreateObject("Closed", &canvas.transform());
    screen.AddComponent<RectTransform>();
    CanvasGroup& group = screen.AddComponent<CanvasGroup>();
    group.SetAlpha(0);
    group.interactable = false;
    group.blocksRaycasts = false;
    MakeButton(screen, "OnTop");
    Touch({kMiddle});
    // A hidden button must neither click nor swallow the touch: an empty log would be as wrong as
    // "OnTop".
    EXPECT_EQ(clicks, std::vector<std::string>{"Beneath"});
}

TEST_F(TouchTest, ATapClicksOnReleaseOverTheButtonItWentDownOn) {
    struct Case {
        const char* what;
        std::vector<Vector2> path;
        bool clicks;
    };
    // These three points are the whole vocabulary of the paths: two inside the button and one 190
    // pixels above its upper edge.
    const Vector2 on{540, 960}, nearEdge{630, 1000}, off{540, 1200};  // the button spans 440..640 x 910..1010
    const Case cases[] = {
        {"down and up on it", {on}, true},
        {"moved within it", {on, nearEdge}, true},
        {"moved off", {on, off}, false},
        {"moved off and back", {on, off, on}, false},
        {"went down beside it and moved on", {off, on}, false},
        {"moved onto another button", {on, {540, 600}}, false},
    };
    for (const Case& c : cases) {
        RestartEngine();
        clicks.clear();
        GameObject& canvas = MakeCanvas("Canvas", 0);
        MakeButton(canvas, "Button");
        // Its middle is at y 960 - 360 = 600, so it covers 550..650 and takes in the point (540,
        // 600) used by the last case.
        MakeButton(canvas, "Other", {0, -360});
        Touch(c.path);
        // In that last case neither button may click: the first was left and the second was never
        // pressed down on.
        EXPECT_EQ(clicks, c.clicks ? std::vector<std::string>{"Button"} : std::vector<std::string>{}) << c.what;
    }

    // A button that cannot be pressed any more by the release gives no click either.
    RestartEngine();
    clicks.clear();
    Button& button = MakeButton(MakeCanvas("Canvas", 0), "Button");
    Engine().input().PointerDown(kMiddle);
    Frames(1);
    // Changed between the two frames, after the button has taken the touch, so the check has to be
    // made again on release.
    button.interactable = false;
    Engine().input().PointerUp();
    Frames(1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(TouchTest, TheTestHelperTapsWhereTheButtonShows) {
    GameObject& canvas = MakeCanvas("Canvas", 0);
    Button& left = MakeButton(canvas, "Left", {-300, 0});
    Button& right = MakeButton(canvas, "Right", {300, 0});
    // The helper is given a button here and a name in the next line. The two buttons stand 600
    // pixels apart, so a tap at the wrong place would log the wrong name or none.
    EXPECT_TRUE(testing_support::TapButton(Engine(), right));
    EXPECT_TRUE(testing_support::TapButton(Engine(), "Left"));
    left.interactable = false;
    // The helper reports the refusal, and the log below confirms that no third click came.
    EXPECT_FALSE(testing_support::TapButton(Engine(), left));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));
}

// The joystick and a button on the same screen.
class JoystickTouchTest : public TouchTest {
protected:
    FloatingJoystick& stick = Engine().CreateObject("Joystick").AddComponent<FloatingJoystick>();  // radius 128
    Button& button = MakeButton(MakeCanvas("Canvas", 0), "Button");  // 440..640 x 910..1010
};

TEST_F(JoystickTouchTest, ATouchThatStartsOnAButtonLeavesTheJoystickAlone) {
    Engine().input().PointerDown(kMiddle);
    Frames(1);
    // The first point is 64 pixels from the start, half the radius of 128, so a joystick that had
    // taken this touch would show a clear deflection.
    for (const Vector2 p : {Vector2(604, 960), Vector2(800, 960)}) {  // within the button, then far off
        Engine().input().PointerMove(p);
        Frames(1);
        EXPECT_FALSE(stick.IsHeld()) << p;
        EXPECT_EQ(stick.Direction(), Vector2::zero()) << p;
    }
    // The button keeps its claim though the pointer has left it; letting go of the claim here
    // would hand the rest of the drag to the joystick.
    EXPECT_TRUE(Engine().input().pointerTaken());
    Engine().input().PointerUp();
    Frames(1);
    EXPECT_TRUE(clicks.empty());  // moved off before the release
}

TEST_F(JoystickTouchTest, ATouchElsewhereStillDrivesTheJoystickAcrossTheButtons) {
    Engine().input().PointerDown({540, 500});
    Frames(1);
    EXPECT_FALSE(Engine().input().pointerTaken());
    Engine().input().PointerMove({604, 500});
    Frames(1);
    EXPECT_TRUE(stick.IsHeld());
    // 64 pixels to the right of the start, divided by the radius of 128, is 0.5.
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
    Engine().input().PointerMove(kMiddle);  // the drag crosses the button and ends on it
    Frames(1);
    // The pointer is now 460 pixels straight above the start, far beyond the radius, so the
    // deflection is capped at 1.
    EXPECT_FLOAT_EQ(stick.Vertical(), 1.0f);
    Engine().input().PointerUp();
    Frames(1);
    // The release happened over the button, but the touch began elsewhere, so it is no click.
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(stick.IsHeld());

    // After a tap on the button, the next touch elsewhere is the joystick's again.
    Touch({kMiddle});
    EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
    // Away from the button, to show that its claim ended with the tap and does not carry over to
    // the next touch.
    Engine().input().PointerDown({200, 200});
    Frames(1);
    EXPECT_TRUE(stick.IsHeld());
    // The joystick has no fixed place: its centre moves to where the touch went down.
    EXPECT_TRUE(Approximately(stick.CenterPosition(), Vector2(200, 200)));
}

}  // namespace
