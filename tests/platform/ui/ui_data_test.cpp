/*
 * Checks the data side of the UI components without stepping a frame: each test builds a few
 * objects in the engine, sets values through setters or public fields, and compares what the
 * getters compute from them. Opacity and rectangles depend on the parent objects as well as on the
 * component itself, so those tests build small hierarchies first. Expected numbers are exact where
 * the arithmetic allows it and approximate elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_fixture.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

class UiDataTest : public testing_support::EngineTest {};

TEST_F(UiDataTest, FillAmountAndGroupOpacityStayWithinZeroAndOne) {
    struct Case {
        float given, kept;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Besides ordinary overshoot, the table holds both infinities and NaN. NaN compares false with
    // everything, so a clamp made of plain comparisons could let it through; it has to come out as
    // 0.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {inf, 1}, {-inf, 0}, {std::nanf(""), 0}};
    GameObject& go = Engine().CreateObject("Bar");
    Image& image = go.AddComponent<Image>();
    CanvasGroup& group = go.AddComponent<CanvasGroup>();
    for (const auto& c : cases) {
        image.SetFillAmount(c.given);
        group.SetAlpha(c.given);
        EXPECT_EQ(image.fillAmount(), c.kept) << c.given;
        EXPECT_EQ(group.alpha(), c.kept) << c.given;
    }
}

TEST_F(UiDataTest, GroupOpacitiesMultiplyDownTheTree) {
    GameObject& outer = Engine().CreateObject("Outer");
    GameObject& inner = Engine().CreateObject("Inner", &outer.transform());
    GameObject& leaf = Engine().CreateObject("Leaf", &inner.transform());
    outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    // The leaf has no group of its own, so its opacity comes from its ancestors alone: 0.5 x 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
    // Ignoring the parents cuts off everything above this group but keeps its own factor, which
    // leaves 0.5 for the leaf.
    innerGroup.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
}

TEST_F(UiDataTest, PlainTextDropsTagsAndKeepsOtherAngleBrackets) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // A bracket pair counts as a tag only when closed and when the name starts right after the
    // opening bracket, so "1 <2 >3" and "<>" stay. Removal is a single pass: in "<b<i>>x" the
    // inner tag goes, and the "<b>" that is left is not stripped again.
    const Case cases[] = {
        {"<sprite=0>100", "100"},
        {"<sprite=0> 37", " 37"},
        {"<b>Bold</b> and <color=#FF0000>red</color>", "Bold and red"},
        {"<#00FF00>green", "green"},
        {"a < b and c > d", "a < b and c > d"},
        {"1 <2 >3", "1 <2 >3"},
        {"unclosed <b", "unclosed <b"},
        {"<>", "<>"},
        {"<b<i>>x", "<b>x"},
        {"LEVEL 3", "LEVEL 3"},
        {"", ""},
    };
    GameObject& go = Engine().CreateObject("Label");
    TextLabel& label = go.AddComponent<TextLabel>();
    for (const auto& c : cases) {
        label.SetText(c.text);
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(label.plainText(), c.plain) << c.text;
    }
    label.richText = false;
    label.SetText("<sprite=0>5");
    EXPECT_EQ(label.plainText(), "<sprite=0>5");
}

TEST_F(UiDataTest, RectanglesFollowAnchorsPivotAndScale) {
    GameObject& screen = Engine().CreateObject("Screen");
    RectTransform& screenRect = screen.AddComponent<RectTransform>();
    screenRect.sizeDelta = {1080, 1920};
    screenRect.pivot = {0, 0};  // the screen's bottom-left corner is its origin

    GameObject& icon = Engine().CreateObject("Icon", &screen.transform());
    RectTransform& iconRect = icon.AddComponent<RectTransform>();
    iconRect.anchorMin = iconRect.anchorMax = {1, 1};  // pinned to the top-right corner
    iconRect.pivot = {1, 1};
    iconRect.sizeDelta = {200, 100};
    iconRect.SetAnchoredPosition({-20, -30});
    // The anchor is the parent's corner (1080, 1920), and adding (-20, -30) gives (1060, 1890).
    // With the pivot at the top right, the rectangle reaches back by its size: 1060 - 200 = 860
    // and 1890 - 100 = 1790.
    EXPECT_TRUE(Approximately(icon.transform().position(), Vector3(1060, 1890, 0)));
    EXPECT_TRUE(Approximately(iconRect.anchoredPosition(), Vector2(-20, -30)));
    EXPECT_EQ(iconRect.worldRect(), (Rect{860, 1790, 200, 100}));

    // Scaling works about the pivot, so the top-right corner stays at (1060, 1890) and the lower
    // left moves in to (960, 1840).
    icon.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(iconRect.worldRect(), (Rect{960, 1840, 100, 50}));
    EXPECT_TRUE(iconRect.worldRect().Contains({1000, 1850}));
    // x = 900 lay inside the unscaled rectangle, so this fails if the hit test ignores the scale.
    EXPECT_FALSE(iconRect.worldRect().Contains({900, 1850}));

    GameObject& bar = Engine().CreateObject("Bar", &screen.transform());
    RectTransform& barRect = bar.AddComponent<RectTransform>();
    barRect.anchorMin = {0, 0};
    barRect.anchorMax = {1, 0};  // stretched along the bottom edge, 40 px in from each side
    // On a stretched axis the size is added to the anchor span: 1080 - 80 = 1000 wide. The height
    // has no span and is 60 as given. The centred pivot sits at x = 540, so the left edge is 540 -
    // 500 = 40.
    barRect.sizeDelta = {-80, 60};
    barRect.pivot = {0.5f, 0};
    barRect.SetAnchoredPosition({0, 100});
    EXPECT_TRUE(Approximately(barRect.size(), Vector2(1000, 60)));
    EXPECT_EQ(barRect.worldRect(), (Rect{40, 100, 1000, 60}));

    // A negative scale swaps the left and right corners; the width must still come out positive.
    icon.transform().SetLocalScale({-1, 1, 1});  // mirrored
    EXPECT_GT(iconRect.worldRect().width, 0);
}

}  // namespace
