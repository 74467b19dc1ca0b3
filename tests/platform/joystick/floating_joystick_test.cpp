/*
 * Feeds pointer events to the engine's input and checks the centre, axes and handle position that
 * the joystick reports. Presses, moves and releases are followed by a frame, in which the stick
 * picks them up. Positions are pixels with y growing upwards, and an axis is the drag's offset
 * divided by the 128 px radius, limited to a length of 1. The later tests cover resetting,
 * switching off and the order of hooks within a frame.
 */
#include "platform/joystick/floating_joystick.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace engine;

namespace {

class JoystickTest : public testing_support::EngineTest {
protected:
    // Both references belong to the engine that the fixture starts with. After RestartEngine()
    // they must not be used, and a test needs a new joystick.
    GameObject& object = Engine().CreateObject("Joystick");
    FloatingJoystick& stick = object.AddComponent<FloatingJoystick>();  // radius 128 px

    // Touches at `down`, drags to `to`, one frame each.
    void Drag(Vector2 down, Vector2 to) {
        Engine().input().PointerDown(down);
        Frames(1);
        Engine().input().PointerMove(to);
        Frames(1);
    }
    void Release() {
        Engine().input().PointerUp();
        Frames(1);
    }
};

TEST_F(JoystickTest, AppearsWhereThePointerWentDownAndFollowsTheDrag) {
    EXPECT_FALSE(stick.IsHeld());
    Drag({500, 600}, {564, 552});  // 64 px right, 48 down: half and three-eighths of the radius
    EXPECT_TRUE(stick.IsHeld());
    EXPECT_TRUE(Approximately(stick.CenterPosition(), Vector2(500, 600)));
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick.Vertical(), -0.375f);
    EXPECT_TRUE(Approximately(stick.HandleLocalPosition(), Vector2(64, -48)));

    Release();
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(stick.Direction(), Vector2::zero());
    EXPECT_EQ(stick.HandleLocalPosition(), Vector2::zero());

    // The next touch starts a new joystick where it lands.
    Drag({100, 100}, {100, 164});
    EXPECT_TRUE(Approximately(stick.CenterPosition(), Vector2(100, 100)));
    EXPECT_FLOAT_EQ(stick.Vertical(), 0.5f);
}

TEST_F(JoystickTest, TheHandleStaysWithinItsRange) {
    Drag({500, 500}, {500 + 300, 500 + 400});  // 500 px away, along (0.6, 0.8)
    EXPECT_TRUE(Approximately(stick.Direction(), Vector2(0.6f, 0.8f)));
    // The handle is the limited direction times the radius: 0.6 * 128 = 76.8 and 0.8 * 128 =
    // 102.4.
    EXPECT_TRUE(Approximately(stick.HandleLocalPosition(), Vector2(76.8f, 102.4f), 1e-3f));

    stick.handleRange = 0.5f;
    // No frame passes after the change, so the range is applied when the position is asked for.
    EXPECT_TRUE(Approximately(stick.HandleLocalPosition(), Vector2(38.4f, 51.2f), 1e-3f));
    EXPECT_TRUE(Approximately(stick.Direction(), Vector2(0.6f, 0.8f)));  // the axes keep full range
}

TEST_F(JoystickTest, AxesSnapLimitAndIgnoreTheDeadZone) {
    struct Case {
        const char* what;
        Vector2 drag;  // pixels from the touch point
        FloatingJoystick::AxisOptions axes;
        bool snap;
        float deadZone;
        Vector2 expected;
    };
    using Axes = FloatingJoystick::AxisOptions;
    // A snapped drag goes to full deflection, and its minor axis is dropped when the drag is
    // nearly straight: (-5, 1) gives (-1, 0). With the vertical axis alone, (-100, -20) has the
    // same proportions and still gives -1 on y, so the axis switched off takes no part in that
    // choice. For the dead zone, 20 / 128 = 0.16 is below 0.2 and reads 0, while 64 / 128 stays
    // 0.5 and is not rescaled.
    const Case cases[] = {
        {"free", {64, 32}, Axes::Both, false, 0, {0.5f, 0.25f}},
        {"snap, nearly straight up", {20, 120}, Axes::Both, true, 0, {0, 1}},
        {"snap, diagonal", {60, -60}, Axes::Both, true, 0, {1, -1}},
        {"snap, nearly straight left", {-100, 15}, Axes::Both, true, 0, {-1, 0}},
        {"snap, a small push counts fully", {-5, 1}, Axes::Both, true, 0, {-1, 0}},
        {"horizontal only", {64, 100}, Axes::Horizontal, false, 0, {0.5f, 0}},
        {"vertical only, snapped", {-100, -20}, Axes::Vertical, true, 0, {0, -1}},
        {"inside the dead zone", {20, 0}, Axes::Both, false, 0.2f, {0, 0}},
        {"past the dead zone", {64, 0}, Axes::Both, false, 0.2f, {0.5f, 0}},
    };
    for (const auto& c : cases) {
        stick.axisOptions = c.axes;
        stick.snapX = stick.snapY = c.snap;
        stick.deadZone = c.deadZone;
        Drag({400, 400}, Vector2(400, 400) + c.drag);
        EXPECT_TRUE(Approximately(stick.Direction(), c.expected)) << c.what << ": " << stick.Direction();
        // The cases share one stick, so the drag has to end before the next touch can set a new
        // centre.
        Release();
    }
}

TEST_F(JoystickTest, ResetDropsTheDragUntilTheNextTouch) {
    Drag({500, 500}, {600, 500});
    stick.ResetInput();
    EXPECT_EQ(stick.Direction(), Vector2::zero());
    // This is 128 px from the first touch, so a drag still alive would read 1.
    Engine().input().PointerMove({628, 500});  // the finger is still down and moving
    Frames(1);
    EXPECT_EQ(stick.Direction(), Vector2::zero());
    EXPECT_FALSE(stick.IsHeld());
    Release();
    Drag({200, 200}, {264, 200});
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
}

TEST_F(JoystickTest, SwitchedOffItReadsZeroAndForgetsTheDrag) {
    Drag({500, 500}, {628, 500});
    object.SetActive(false);
    // Read without a frame in between: switching the object off takes effect at once.
    EXPECT_EQ(stick.Horizontal(), 0);
    EXPECT_EQ(stick.HandleLocalPosition(), Vector2::zero());
    // A surviving drag would read -1 after this move.
    Engine().input().PointerMove({372, 500});
    Frames(1);
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(stick.Horizontal(), 0);  // the old drag is gone, even with the finger still down
    Release();
    // Now the component alone is switched off while its object stays active; a touch made
    // meanwhile is not taken up.
    stick.SetEnabled(false);
    Drag({500, 500}, {628, 500});
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(stick.Horizontal(), 0);
}

// A reader in the physics step runs before the joystick's own frame hook: it must still see the
// drag of the frame it runs in.
TEST_F(JoystickTest, APhysicsStepSeesTheDragOfItsOwnFrame) {
    struct Reader : Component {
        FloatingJoystick* stick = nullptr;
        // Lies outside the axis range of -1 to 1, so a physics step that did not run cannot look
        // like a reading.
        float seen = -2;
        void FixedUpdate() override { seen = stick->Horizontal(); }
    };
    // Gives an engine without the fixture's stick, in which the reader is created ahead of the
    // joystick.
    RestartEngine();
    Reader& reader = Engine().CreateObject("Reader").AddComponent<Reader>();
    reader.stick = &Engine().CreateObject("Joystick").AddComponent<FloatingJoystick>();
    Engine().input().PointerDown({500, 500});
    // The step must be long enough for a physics step to run, or the reader would keep its old
    // value.
    Engine().Step(0.02f);
    Engine().input().PointerMove({564, 500});
    Engine().Step(0.02f);
    EXPECT_FLOAT_EQ(reader.seen, 0.5f);
    Engine().input().PointerUp();
    Engine().Step(0.02f);
    EXPECT_EQ(reader.seen, 0);
}

}  // namespace
