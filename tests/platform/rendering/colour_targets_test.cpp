// Everything a colour or fade tween can drive offers the same color()/alpha() pair, and a fade
// changes the opacity alone.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/rendering/renderer.h"
#include "platform/shapes/shapes.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

template <class T>
class ColourTargetTest : public testing_support::EngineTest {};

using ColourTargets =
    ::testing::Types<Image, TextLabel, SpriteDisplay, Renderer, Ring, FilledRectangle, DashedRectangle>;
TYPED_TEST_SUITE(ColourTargetTest, ColourTargets);

TYPED_TEST(ColourTargetTest, FadingKeepsTheHue) {
    TypeParam& target = this->Engine().CreateObject("Target").template AddComponent<TypeParam>();
    target.SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    target.SetAlpha(0.5882353f);
    EXPECT_EQ(target.color(), Color(0.2f, 0.4f, 0.6f, 0.5882353f));
    EXPECT_EQ(target.alpha(), 0.5882353f);
}

}  // namespace
