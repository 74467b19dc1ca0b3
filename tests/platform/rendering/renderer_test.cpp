/*
 * Checks which material a renderer draws with and who else is affected by a change to it.
 * Renderers begin on a shared material; the first change of colour or alpha through a renderer
 * gives it an instance of its own, and setting a shared material drops that instance again.
 * Cloning and primitives are held to the same separation.
 */
#include "platform/rendering/renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine_fixture.h"

using namespace engine;

namespace {

class RendererTest : public testing_support::EngineTest {
protected:
    // GoogleTest builds a new fixture for each test, so a test may recolour this material without
    // touching the next one.
    std::shared_ptr<Material> inactive =
        std::make_shared<Material>(Material{"Inactive", "Standard", Color(0.5f, 0.5f, 0.5f)});
    Renderer& MakeRenderer(const char* name, std::shared_ptr<Material> material) {
        return Engine().CreateObject(name).AddComponent<Renderer>(PrimitiveType::Capsule, std::move(material));
    }
};

TEST_F(RendererTest, TintingOneRendererLeavesTheOthersOnTheSharedMaterial) {
    Renderer& a = MakeRenderer("A", inactive);
    Renderer& b = MakeRenderer("B", inactive);
    a.SetColor(Color::red());
    EXPECT_EQ(a.color(), Color::red());
    EXPECT_EQ(a.material().name, "Inactive (Instance)");
    EXPECT_EQ(b.color(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(inactive->color, Color(0.5f, 0.5f, 0.5f));
    // Compares pointers, not colours: b must still hold the very same material object.
    EXPECT_EQ(b.sharedMaterial(), inactive);

    // Changing the shared material itself shows on every renderer still drawing with it.
    inactive->color = Color::blue();
    EXPECT_EQ(b.color(), Color::blue());
    EXPECT_EQ(a.color(), Color::red());
}

TEST_F(RendererTest, SwappingTheSharedMaterialReplacesAnInstance) {
    auto active = std::make_shared<Material>(Material{"Active", "Standard", Color::green()});
    Renderer& r = MakeRenderer("Worker", inactive);
    // A change of alpha alone is enough to create the instance.
    r.SetAlpha(0.5f);
    ASSERT_TRUE(r.hasInstanceMaterial());
    r.SetSharedMaterial(active);
    EXPECT_FALSE(r.hasInstanceMaterial());
    EXPECT_EQ(r.color(), Color::green());
    r.SetColor(Color::red());  // a new instance, of the new material
    // The name shows that the new instance was copied from Active and not from the one that was
    // dropped.
    EXPECT_EQ(r.material().name, "Active (Instance)");
    EXPECT_EQ(active->color, Color::green());
}

TEST_F(RendererTest, AClonesOwnMaterialIsItsOwn) {
    Renderer& tinted = MakeRenderer("Tinted", inactive);
    tinted.SetColor(Color::red());
    Renderer& plain = MakeRenderer("Plain", inactive);

    Renderer& tintedCopy = Engine().Instantiate(tinted);
    Renderer& plainCopy = Engine().Instantiate(plain);
    EXPECT_EQ(tintedCopy.color(), Color::red());
    EXPECT_EQ(tintedCopy.shape, PrimitiveType::Capsule);
    // If the copy had taken over the original's instance instead of getting its own, this would
    // turn tinted blue as well.
    tintedCopy.SetColor(Color::blue());
    EXPECT_EQ(tinted.color(), Color::red());
    EXPECT_EQ(plainCopy.sharedMaterial(), inactive);
}

TEST_F(RendererTest, MissingMaterialDrawsWhiteAndTintsADefaultOne) {
    Renderer& r = MakeRenderer("Bare", nullptr);
    EXPECT_EQ(r.color(), Color::white());
    // With no material to copy, the tint starts from a white default, so the colour keeps 1, 1, 1
    // and only alpha changes.
    r.SetAlpha(0.25f);
    EXPECT_EQ(r.color(), Color(1, 1, 1, 0.25f));
    EXPECT_EQ(r.material().name, "Default-Material (Instance)");
}

TEST_F(RendererTest, PrimitivesAreNamedForTheirShape) {
    GameObject& cube = Rendering::CreatePrimitive(PrimitiveType::Cube);
    EXPECT_EQ(cube.name, "Cube");
    ASSERT_NE(cube.GetComponent<Renderer>(), nullptr);
    EXPECT_EQ(cube.GetComponent<Renderer>()->shape, PrimitiveType::Cube);
    // Each primitive has a material of its own: colouring one leaves the next white.
    cube.GetComponent<Renderer>()->sharedMaterial()->color = Color(1, 0.62f, 0);
    EXPECT_EQ(Rendering::CreatePrimitive(PrimitiveType::Cube).GetComponent<Renderer>()->color(), Color::white());
}

}  // namespace
