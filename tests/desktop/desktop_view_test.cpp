// The desktop client's view of a scene, without a display: which kind each object is, the shapes
// drawn for it, the camera's matrices, and the screen items painted over the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/palette.h"
#include "app/desktop/scene_shapes.h"
#include "app/desktop/screen_items.h"
#include "engine_fixture.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/physics/physics.h"
#include "platform/rendering/renderer.h"
#include "platform/shapes/shapes.h"
#include "platform/ui/ui.h"
#include "production/clothing.h"
#include "shop/cash.h"
#include "stacks/stack_item.h"

using Desktop::Mesh;
using engine::GameObject;
using engine::Vector3;

namespace {

// Builds small scenes in a test engine and checks what the desktop client would draw for them,
// with no window. The first fixture collects a ShapeList, filters it by kind and puts points of a
// mesh through the model matrices to compare world positions. The second builds canvases and
// children, collects a ScreenList and checks its items in paint order. Both collect anew on each
// call, so a result shows the scene as it stood then and has to be asked for again after a change.
class DesktopViewTest : public testing_support::EngineTest {
protected:
    // Filtering by kind name lets a test count its own shapes without depending on what else the
    // scene draws.
    std::vector<Desktop::DrawShape> ShapesOf(std::string_view kind) {
        Desktop::ShapeList list;
        list.Collect(Engine());
        std::vector<Desktop::DrawShape> out;
        for (const auto& shape : list.shapes())
            if (shape.kind->name == kind) out.push_back(shape);
        return out;
    }
    // Takes a point in the mesh's own space to the world: (0.5, 0.5, 0.5) is one corner of the
    // unit cube, and (1, 0, 0) is on the rim of the disc.
    static Vector3 Corner(const Desktop::DrawShape& shape, Vector3 unit) { return Corner(shape.model, unit); }
    static Vector3 Corner(const engine::Matrix4x4& model, Vector3 unit) { return model.MultiplyPoint(unit); }
};

TEST_F(DesktopViewTest, KindsComeFromComponentsTagsAndNames) {
    struct Case {
        const char* expected;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*make)(GameObject&);
    };
    const Case cases[] = {
        {"wool", [](GameObject& o) { o.AddComponent<StackItem>().ResourceType = ResourceType::Wool; }},
        {"iron", [](GameObject& o) { o.AddComponent<StackItem>().ResourceType = ResourceType::Iron; }},
        {"jacket", [](GameObject& o) { o.AddComponent<Clothing>().Type = Clothing::ClothType::Jacket; }},
        {"harvesting zone", [](GameObject& o) { o.tag = "Collector"; }},
        {"bill", [](GameObject& o) { o.AddComponent<Cash>(); }},
        {"ground", [](GameObject& o) { o.AddComponent<engine::Renderer>(engine::PrimitiveType::Plane); }},
        {"obstacle", [](GameObject& o) { o.AddComponent<engine::BoxCollider>(); }},
        // Something that moves is no obstacle.
        {"thing",
         [](GameObject& o) {
             o.AddComponent<engine::BoxCollider>();
             o.AddComponent<engine::Rigidbody>();
         }},
    };
    for (const Case& c : cases) {
        // Every case gets the same object name, so only the components and tags added by make can
        // tell the kinds apart.
        GameObject& object = Engine().CreateObject("Object");
        c.make(object);
        EXPECT_EQ(Desktop::KindOf(object).name, c.expected) << "expected " << c.expected;
    }
}

TEST_F(DesktopViewTest, ABoxColliderIsDrawnAsTheBoxItCovers) {
    GameObject& crate = Engine().CreateObject("Crate");
    crate.transform().SetPosition({3, 0, 2});
    crate.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto& box = crate.AddComponent<engine::BoxCollider>();
    box.center = {0, 0.5f, 0};
    box.size = {2, 1, 4};
    const auto shapes = ShapesOf("obstacle");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].mesh, Mesh::Cube);
    // Turned a quarter to the right: the box's 4 m run along x.
    EXPECT_TRUE(engine::Approximately(Corner(shapes[0], {0.5f, 0.5f, 0.5f}), {5, 1, 1}, 1e-4f));
    EXPECT_TRUE(engine::Approximately(Corner(shapes[0], {-0.5f, -0.5f, -0.5f}), {1, 0, 3}, 1e-4f));
}

TEST_F(DesktopViewTest, ACapsuleIsTwoSpheresJoinedByACylinder) {
    GameObject& post = Engine().CreateObject("Post");
    auto& capsule = post.AddComponent<engine::CapsuleCollider>();
    capsule.center = {0, 1, 0};
    capsule.radius = 0.5f;
    capsule.height = 3;
    const auto shapes = ShapesOf("obstacle");
    // The straight part is the height less two radii, 3 - 2 x 0.5 = 2. Around the centre at y = 1
    // it runs from 0 to 2, which is where the sphere middles and the cylinder's ends must be.
    ASSERT_EQ(shapes.size(), 3u);
    std::vector<float> sphereHeights;
    for (const auto& s : shapes)
        if (s.mesh == Mesh::Sphere) sphereHeights.push_back(s.model.GetPosition().y);
    // Sorted so that the check does not depend on which end is listed first.
    std::sort(sphereHeights.begin(), sphereHeights.end());
    EXPECT_EQ(sphereHeights, (std::vector<float>{0, 2}));
    const auto cylinder = std::find_if(shapes.begin(), shapes.end(), [](auto& s) { return s.mesh == Mesh::Cylinder; });
    ASSERT_NE(cylinder, shapes.end());
    // The cylinder mesh reaches from y = -1 to y = 1, unlike the cube's half unit each way, so its
    // ends are probed at 1 and -1.
    EXPECT_NEAR(Corner(*cylinder, {1, 1, 0}).y, 2, 1e-4f);
    EXPECT_NEAR(Corner(*cylinder, {1, -1, 0}).y, 0, 1e-4f);
}

TEST_F(DesktopViewTest, ATriggerZoneIsAFlatMarkOnTheFloorOfWhatCarriesIt) {
    GameObject& body = Engine().CreateObject("Body");
    body.transform().SetPosition({0, 0.5f, 0});
    GameObject& zone = Engine().CreateObject("Zone", &body.transform());
    zone.tag = "Collector";
    // The offset is local, so the zone's middle is at world y = 0.5 + 1 = 1.5, well clear of the
    // height where its mark is expected.
    zone.transform().SetLocalPosition({0, 1, 0});
    auto& sphere = zone.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 2;
    const auto shapes = ShapesOf("harvesting zone");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].mesh, Mesh::Disc);
    const Vector3 rim = Corner(shapes[0], {1, 0, 0});
    // The disc has a rim radius of 1 in its own space, so the sphere's radius of 2 shows directly
    // as x = 2.
    EXPECT_NEAR(rim.x, 2, 1e-4f);
    EXPECT_NEAR(rim.y, 0.52f, 0.01f);  // on the body's floor, not 1 m under the zone's middle
    // An alpha below 1 keeps the mark translucent, so the floor under it still shows.
    EXPECT_LT(shapes[0].color.a, 1);
}

TEST_F(DesktopViewTest, RenderersStandInOnlyWhereNoColliderGivesTheShape) {
    GameObject& ground = Engine().CreateObject("Level Ground");
    ground.AddComponent<engine::Renderer>(engine::PrimitiveType::Plane);
    ground.transform().SetLocalScale({4, 1, 4});
    GameObject& body = Engine().CreateObject("Body");
    body.AddComponent<engine::BoxCollider>();
    // This renderer hangs under a body that already has a collider. Drawing it as well would show
    // the same thing twice, once as a box and once as a capsule.
    Engine().CreateObject("Visual", &body.transform()).AddComponent<engine::Renderer>(engine::PrimitiveType::Capsule);
    GameObject& hidden = Engine().CreateObject("Hidden");
    hidden.AddComponent<engine::BoxCollider>();
    hidden.SetActive(false);

    const auto grounds = ShapesOf("ground");
    ASSERT_EQ(grounds.size(), 1u);
    EXPECT_EQ(grounds[0].mesh, Mesh::Plane);
    // The unscaled plane is 10 m wide, so a scale of 4 gives 40 m, and the mesh corner at 0.5
    // lands 20 m from the middle.
    EXPECT_TRUE(engine::Approximately(Corner(grounds[0], {0.5f, 0, 0.5f}), {20, 0, 20}));  // a 40 m square
    EXPECT_EQ(ShapesOf("obstacle").size(), 1u);  // the body's box, not its visual, not the switched-off box
    // Catches the visual being drawn after all under another kind, which the obstacle count would
    // miss.
    EXPECT_TRUE(ShapesOf("thing").empty());
}

TEST_F(DesktopViewTest, AnimationFlagsLiftAndTiltWhatTheyAnimate) {
    auto controller = std::make_shared<engine::AnimatorController>("Walker");
    controller->AddBool("Running");
    controller->AddBool("Harvesting");
    // With a single state and no transitions, the animator never leaves Idle, so a change in the
    // drawing can come only from the flags.
    controller->AddState("Idle");
    GameObject& walker = Engine().CreateObject("Walker");
    walker.AddComponent<engine::BoxCollider>();
    auto& animator = walker.AddComponent<engine::Animator>(controller);
    Engine().CreateObject("Load", &walker.transform()).AddComponent<engine::SphereCollider>();
    // Collects the scene again on each call. The tests below rely on the order staying the same:
    // the walker's box first, then the load it carries.
    auto placements = [&] {
        std::vector<engine::Matrix4x4> out;
        for (const auto& s : ShapesOf("obstacle")) out.push_back(s.model);
        return out;
    };
    const auto still = placements();
    ASSERT_EQ(still.size(), 2u);

    animator.SetBool("Harvesting", true);
    const auto tilted = placements();
    EXPECT_GT(Corner(tilted[0], {0, 0.5f, 0}).z, 0.1f);  // bent forward over the work
    // Cleared before the next flag is set, so that the tilt cannot mix with the bob being
    // measured.
    animator.SetBool("Harvesting", false);
    animator.SetBool("Running", true);
    Frames(5);  // a bob rises and falls with time
    const auto walking = placements();
    EXPECT_GT(walking[0].GetPosition().y, 0);
    // The load has no local offset, so when the lift is passed down to children both middles are
    // at exactly the same height.
    EXPECT_FLOAT_EQ(walking[0].GetPosition().y, walking[1].GetPosition().y);  // what it carries moves with it
}

TEST_F(DesktopViewTest, TheCameraMatricesProjectAsTheCameraConvertsToTheScreen) {
    // Set before the matrices are built, since the projection depends on the screen's proportions
    // and the checks below scale by these same 540 and 960.
    engine::Screen::SetResolution(540, 960);
    GameObject& rig = Engine().CreateObject("Main Camera");
    auto& camera = rig.AddComponent<engine::Camera>();
    rig.transform().SetPosition({1, 10, -8});
    rig.transform().SetRotation(engine::Quaternion::Euler(45, 20, 0));
    for (const bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        const Desktop::CameraMatrices m = Desktop::MatricesOf(camera);
        for (const Vector3 world : {Vector3{0, 0, 0}, Vector3{3, 1, 4}, Vector3{-2, 0.5f, 6}}) {
            // The projection comes after the view, so the world point is taken into camera space
            // first. The result is in normalized coordinates, from -1 to 1 across the screen.
            const Vector3 ndc = (m.projection * m.view).MultiplyPoint(world);
            const Vector3 expected = camera.WorldToScreenPoint(world);
            // Maps -1..1 to 0..540, so an x of 0 falls on pixel 270. The y check has no flip,
            // because both sides count upwards from the bottom.
            EXPECT_NEAR((ndc.x + 1) / 2 * 540, expected.x, 0.05f) << orthographic;
            EXPECT_NEAR((ndc.y + 1) / 2 * 960, expected.y, 0.05f) << orthographic;
            // A depth strictly between -1 and 1 puts the point between the near and far planes;
            // outside them it would be clipped away.
            EXPECT_GT(ndc.z, -1);
            EXPECT_LT(ndc.z, 1);
        }
    }
}

class ScreenItemsTest : public testing_support::EngineTest {
protected:
    // Each call makes a separate root canvas, so one test can hold several with different orders.
    GameObject& Canvas(int order = 0) {
        GameObject& canvas = Engine().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>().sortingOrder = order;
        canvas.AddComponent<engine::RectTransform>();
        return canvas;
    }
    // Without a rectangle of its own, a child has to be laid out in its parent's; the label test
    // uses withRect = false for that.
    GameObject& Child(GameObject& parent, const char* name, bool withRect = true) {
        GameObject& child = Engine().CreateObject(name, &parent.transform());
        if (withRect) child.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
        return child;
    }
    std::vector<Desktop::ScreenItem> Items() {
        Desktop::ScreenList list;
        list.Collect(Engine());
        return list.items();
    }
};

TEST_F(ScreenItemsTest, GroupsDimWhatIsUnderThemAndClosedOnesShowNothing) {
    GameObject& canvas = Canvas();
    GameObject& open = Child(canvas, "Open");
    open.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    Child(open, "Image").AddComponent<engine::Image>().SetColor({1, 0, 0, 0.8f});
    GameObject& closed = Child(canvas, "Closed");
    closed.AddComponent<engine::CanvasGroup>().SetAlpha(0);
    Child(closed, "Image").AddComponent<engine::Image>();
    const auto items = Items();
    // Only the image under the open group counts: the groups carry no graphic themselves, and an
    // alpha of 0 removes what is under the closed one.
    ASSERT_EQ(items.size(), 1u);
    // The group's 0.5 times the image's own 0.8 gives 0.4. The rectangle starts at 540 - 100 = 440
    // and 960 - 50 = 910.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    EXPECT_EQ(items[0].rect, (engine::Rect{440, 910, 200, 100}));  // middle of the 1080 x 1920 screen
}

TEST_F(ScreenItemsTest, FillsLabelsAndCanvasOrderReachThePainter) {
    // The higher canvas is made first on purpose: if items came out in order of creation, the
    // check on the first item would fail.
    GameObject& top = Canvas(5);
    auto& fill = Child(top, "Fill").AddComponent<engine::Image>();
    fill.type = engine::Image::Type::Filled;
    fill.SetFillAmount(0.25f);
    GameObject& bottom = Canvas(0);
    GameObject& button = Child(bottom, "Button");
    // Positions count upwards, so -500 lowers the button: its bottom edge is at 960 - 500 - 50 =
    // 410.
    button.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -500});
    Child(button, "Label", false).AddComponent<engine::TextLabel>().SetText("TAP <sprite=0>");
    const auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].type, Desktop::ScreenItem::Type::Text);  // the lower canvas first
    // The sprite tag must arrive unchanged, since this list only passes the text on.
    EXPECT_EQ(items[0].text, "TAP <sprite=0>");
    EXPECT_EQ(items[0].rect, (engine::Rect{440, 410, 200, 100}));  // laid out in its button's rectangle
    EXPECT_EQ(items[1].type, Desktop::ScreenItem::Type::Image);
    EXPECT_FLOAT_EQ(items[1].fillAmount, 0.25f);
}

// The walk carries the canvases and groups down instead of looking them up for each object: what
// it paints must still be what the screen interface's own lookups say of every object.
TEST_F(ScreenItemsTest, OpacityAndSwitchedOffCanvasesReadAsTheScreenInterfaceReadsThem) {
    GameObject& canvas = Canvas(3);
    auto& outer = Child(canvas, "Outer").AddComponent<engine::CanvasGroup>();
    outer.SetAlpha(0.5f);
    GameObject& dimmed = Child(outer.gameObject(), "Dimmed");
    dimmed.AddComponent<engine::CanvasGroup>().SetAlpha(0.6f);
    auto& off = dimmed.AddComponent<engine::CanvasGroup>();  // a switched-off group has no say
    off.SetAlpha(0);
    off.SetEnabled(false);
    GameObject& own = Child(outer.gameObject(), "OwnOpacity");
    auto& ignoring = own.AddComponent<engine::CanvasGroup>();
    ignoring.SetAlpha(0.8f);
    // Cuts this group off from the outer 0.5, so its image keeps 0.8 instead of 0.4.
    ignoring.ignoreParentGroups = true;
    GameObject& nested = Child(canvas, "Nested");
    nested.AddComponent<engine::Canvas>().sortingOrder = -1;
    GameObject& hidden = Child(canvas, "Hidden");
    hidden.AddComponent<engine::Canvas>().SetEnabled(false);
    std::vector<const GameObject*> painted;
    for (GameObject* parent : {&dimmed, &own, &nested, &hidden}) {
        GameObject& image = Child(*parent, "Image");
        image.AddComponent<engine::Image>();
        // The engine's own answer decides what should be painted. The image under the switched-off
        // canvas is left out, so painted holds dimmed, own and nested in that order.
        if (engine::CanvasesEnabled(image)) painted.push_back(&image);
    }
    const auto items = Items();
    ASSERT_EQ(items.size(), painted.size());
    // The nested canvas's lower order puts its image first.
    EXPECT_EQ(items[0].sortingOrder, -1);
    EXPECT_FLOAT_EQ(items[0].color.a, engine::CanvasGroup::EffectiveAlpha(*painted[2]));
    EXPECT_FLOAT_EQ(items[1].color.a, engine::CanvasGroup::EffectiveAlpha(*painted[0]));
    // The outer 0.5 times 0.6 is 0.3. The fixed number stands beside the lookup so that the two
    // cannot agree on a wrong value.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.3f);
    EXPECT_FLOAT_EQ(items[2].color.a, engine::CanvasGroup::EffectiveAlpha(*painted[1]));
    EXPECT_FLOAT_EQ(items[2].color.a, 0.8f);
    EXPECT_EQ(items[2].sortingOrder, 3);
}

TEST_F(ScreenItemsTest, PricesSpritesAndRingsInTheWorldAreProjectedThroughTheCameraUnderTheScreens) {
    engine::Screen::SetResolution(1080, 1920);
    GameObject& eye = Engine().CreateObject("Main Camera");
    auto& camera = eye.AddComponent<engine::Camera>();
    eye.transform().SetPosition({0, 10, -8});
    eye.transform().SetRotation(engine::Quaternion::Euler(50, 0, 0));
    Child(Canvas(), "Counter").AddComponent<engine::Image>();
    GameObject& price = Engine().CreateObject("PriceText");
    price.transform().SetPosition({2, 0.6f, 1});
    price.AddComponent<engine::TextLabel>().SetText("25");
    GameObject& disc = Engine().CreateObject("Disc");
    disc.transform().SetPosition({-1, 0, 3});
    disc.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));  // flat on the ground
    auto& ring = disc.AddComponent<engine::Ring>();
    ring.AngRadiansEnd = 1.5f;
    Engine().CreateObject("Icon").AddComponent<engine::SpriteDisplay>().sprite = "TshirtIcon";
    GameObject& behind = Engine().CreateObject("Behind");
    // The camera is at z = -8 and looks forward and down, so this label at z = -20 is behind it
    // and must give no item.
    behind.transform().SetPosition({0, 10, -20});
    behind.AddComponent<engine::TextLabel>().SetText("unseen");

    // The camera's own conversion serves as the reference; the depth is dropped because items hold
    // only screen positions.
    auto screenOf = [&](Vector3 world) {
        const Vector3 p = camera.WorldToScreenPoint(world);
        return engine::Vector2{p.x, p.y};
    };
    const auto items = Items();
    // Price, ring, icon and the canvas image make four; the label behind the camera would be a
    // fifth.
    ASSERT_EQ(items.size(), 4u);
    using Type = Desktop::ScreenItem::Type;
    EXPECT_EQ(items[3].type, Type::Image) << "the screen's image over everything in the world";
    EXPECT_EQ(items[3].sortingOrder, 0);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(items[i].sortingOrder, Desktop::kWorldOrder);
    // World items are looked up by type or sprite, so the test does not fix their order among
    // themselves.
    const auto text = std::find_if(items.begin(), items.end(), [](auto& i) { return i.type == Type::Text; });
    ASSERT_NE(text, items.end());
    EXPECT_EQ(text->text, "25");
    EXPECT_TRUE(engine::Approximately(text->rect.center(), screenOf({2, 0.6f, 1}), 0.01f));
    const auto arc = std::find_if(items.begin(), items.end(), [](auto& i) { return i.type == Type::Ring; });
    ASSERT_NE(arc, items.end());
    // The end angle passes through in radians, untouched by the projection.
    EXPECT_FLOAT_EQ(arc->arcEnd, 1.5f);
    // The ring's local y axis lies along the ground, away from the camera: up the screen.
    EXPECT_TRUE(engine::Approximately(arc->rect.center() + arc->axisY,
                                      screenOf(disc.transform().position() + disc.transform().up()), 0.01f));
    // More than 10 pixels upwards shows that the axis was really projected: a ring lying flat is
    // foreshortened but must not collapse to a line.
    EXPECT_GT(arc->axisY.y, 10);
    const auto icon = std::find_if(items.begin(), items.end(), [](auto& i) { return i.sprite == "TshirtIcon"; });
    ASSERT_NE(icon, items.end());
    EXPECT_GT(icon->rect.width, 10);
}

}  // namespace
