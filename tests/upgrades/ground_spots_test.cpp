// The ground spots that share the panels' look: the square that lights up and crawls while the
// player stands on it, and the spot that opens a screen panel after a while.

#include <gtest/gtest.h>

#include "unlock_fixture.h"
#include "upgrades/base_panel.h"
#include "upgrades/ground_panel_ui.h"

using namespace unlock_testing;

namespace {

class GroundSpotTest : public factory_testing::FactoryLevelTest {
protected:
    // Puts the square and the spot 4 units from the origin on different axes, so a walk to one
    // stays clear of the other and the origin is off both.
    void StartSpots() {
        StartFactory([this](engine::Engine& e) {
            _ground = &e.Instantiate(UpgradesTemplates::MakeGroundPanel(e), Vector3(0, 0, 4), Quaternion::identity());
            engine::GameObject& screenPanel = e.CreateObject("ScreenPanel");
            // Starts switched off, so an active panel later in the test can only mean that it was
            // opened.
            screenPanel.SetActive(false);
            BasePanel& spot =
                e.Instantiate(UpgradesTemplates::MakeBasePanel(e), Vector3(4, 0, 0), Quaternion::identity());
            spot.Panel = screenPanel;
            spot.PanelOpenTime = 1;
            _spot = &spot;
        });
    }
    // Both handles are filled inside the start-up callback, so a test must call StartSpots before
    // using them.
    Handle<GroundPanelUI> _ground;
    Handle<BasePanel> _spot;
};

TEST_F(GroundSpotTest, TheSquareLightsUpAndItsOutlineCrawlsWhileThePlayerStandsOnIt) {
    StartSpots();
    ASSERT_TRUE(WalkTo({0, 0, 4}, 0.3f));
    RunSeconds(1.2f);
    EXPECT_NEAR(_ground->Background->alpha(), GroundPanelUI::kOnAlpha, 1e-4f);
    const float offset = _ground->Frame->DashOffset;
    RunSeconds(0.3f);
    const float later = _ground->Frame->DashOffset;
    // The offset wraps at 1, so a smaller later value gets one whole turn added: 0.9 then 0.2
    // gives 0.2 + 1 - 0.9 = 0.3, the distance expected for 0.3 s.
    EXPECT_NEAR(later >= offset ? later - offset : later + 1 - offset, 0.3f, 0.03f);
    EXPECT_LT(later, 1.0f);

    ASSERT_TRUE(WalkTo({0, 0, 0}, 0.3f));
    RunSeconds(1.1f);
    EXPECT_NEAR(_ground->Background->alpha(), GroundPanelUI::kOffAlpha, 1e-4f);
}

TEST_F(GroundSpotTest, TheSpotOpensItsPanelAfterItsTimeFreezingTheJoystickAndClosesItWhenLeft) {
    StartSpots();
    ASSERT_TRUE(WalkTo({4, 0, 0}, 0.3f));
    RunSeconds(0.5f);
    EXPECT_FALSE(_spot->Panel->activeSelf());
    // Brings the stand to about 1.2 s, past the PanelOpenTime of 1 that the check at 0.5 s fell
    // short of.
    RunSeconds(0.7f);
    EXPECT_TRUE(_spot->IsPanelActive());
    EXPECT_TRUE(_spot->Panel->activeSelf());
    EXPECT_FALSE(Controller().Joystick->gameObject().activeSelf());

    _spot->ClosePanel();  // the panel's close button
    RunSeconds(0.2f);
    EXPECT_FALSE(_spot->Panel->activeSelf());
    EXPECT_TRUE(Controller().Joystick->gameObject().activeSelf());
    EXPECT_FALSE(_spot->IsPanelActive()) << "standing on does not open it again before the player leaves";
}

}  // namespace
