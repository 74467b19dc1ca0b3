/*
 * Checks which camera counts as the main one, how points convert between world, camera and screen
 * space, and how the screen size is kept. Cameras are components on objects that may carry the
 * MainCamera tag; their transforms and lens settings drive the conversions, which are compared
 * with values worked out by hand or by converting back. Camera::main() follows the enabled
 * cameras, but must give the same answer to objects that wake during a scene load before any
 * camera has. The screen size is static state that a new engine puts back to its default.
 */
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "platform/camera/screen.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineTest {
protected:
    Camera& MakeCamera(const char* name, const char* tag = "Untagged") {
        GameObject& go = Engine().CreateObject(name);
        // The tag is set before the component is added, so the camera already carries it when it
        // is first enabled.
        go.tag = tag;
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& plain = MakeCamera("Plain");
    EXPECT_EQ(Camera::main(), &plain);
    Camera& tagged = MakeCamera("Tagged", "MainCamera");
    Camera& secondTagged = MakeCamera("Second", "MainCamera");
    // The tag beats the order of creation, and between two tagged cameras the earlier one wins.
    EXPECT_EQ(Camera::main(), &tagged);

    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &secondTagged);
    // Here only the component is disabled and its object stays active; that must take the camera
    // out of the choice just as deactivating the object did.
    secondTagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &plain);

    tagged.gameObject().SetActive(true);  // back, now behind the plain one but tagged
    EXPECT_EQ(Camera::main(), &tagged);
    // Immediate destruction, so the choice has to change without a step in between.
    Engine().DestroyImmediate(tagged.gameObject());
    EXPECT_EQ(Camera::main(), &plain);
}

// Notes the main camera the moment its object wakes up.
struct MainCameraReader : Component {
    std::string* seen = nullptr;
    void Awake() override {
        const Camera* c = Camera::main();
        *seen = c ? c->gameObject().name : "none";
    }
};

TEST_F(CameraTest, ObjectsWakingBeforeTheCameraStillFindTheScenesMainCamera) {
    struct Case {
        const char* what;
        bool withMain;
        const char* expected;
    };
    const Case cases[] = {
        // Switched-off cameras are passed over, and the tagged one wins as it will once enabled.
        {"a tagged camera among others", true, "Main"},
        {"only switched-off cameras", false, "none"},
    };
    for (const auto& c : cases) {
        // The scene callback holds references to this string and to the case, so the scene must
        // not be loaded again once this iteration is over.
        std::string seen;
        Engine().RegisterScene(c.what, [&](engine::Engine& e, Scene&) {
            // The pointer is set after AddComponent returns. That works because objects built in a
            // scene callback wake after it has finished; waking inside AddComponent would write
            // through a null pointer. The follower is also created first, ahead of all the
            // cameras.
            e.CreateObject("Follower").AddComponent<MainCameraReader>().seen = &seen;
            GameObject& off = e.CreateObject("Off");
            off.AddComponent<Camera>();
            off.SetActive(false);
            GameObject& disabled = e.CreateObject("Disabled");
            disabled.AddComponent<Camera>().SetEnabled(false);
            // The second case ends here with one camera on an inactive object and one disabled
            // camera, so there is none to choose.
            if (!c.withMain) return;
            // Enabled and created before Main, so picking the first enabled camera without looking
            // at the tag would answer "Plain".
            e.CreateObject("Plain").AddComponent<Camera>();
            GameObject& main = e.CreateObject("Main");
            main.tag = "MainCamera";
            main.AddComponent<Camera>();
        });
        ASSERT_TRUE(Engine().LoadScene(c.what));
        EXPECT_EQ(seen, c.expected) << c.what;
        // The answer after loading has to match the one given during waking, otherwise a follower
        // would hold on to the wrong camera.
        const Camera* now = Camera::main();
        EXPECT_EQ(now ? now->gameObject().name : "none", c.expected) << c.what;
    }
}

TEST_F(CameraTest, KnownPointsLandWhereTheViewPutsThem) {
    Camera& cam = MakeCamera("Cam");
    cam.transform().SetPosition({1, 2, 3});
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Half the view's height at distance 1. The angle is halved from 60 to 30 degrees, whose
    // tangent is about 0.577, so at distance 10 the top edge lies about 5.77 above the axis.
    const float halfHeight = std::tan(30 * Mathf::Deg2Rad);  // default field of view 60

    // On the forward axis: the screen centre, z the distance.
    EXPECT_TRUE(Approximately(cam.WorldToScreenPoint({1, 2, 13}), Vector3(w / 2, h / 2, 10)));
    // On the top edge of the view at distance 10.
    EXPECT_TRUE(Approximately(cam.WorldToScreenPoint({1, 2 + 10 * halfHeight, 13}), Vector3(w / 2, h, 10), 1e-2f));
    // Right edge: the horizontal extent follows the aspect.
    EXPECT_TRUE(
        Approximately(cam.WorldToScreenPoint({1 + 10 * halfHeight * w / h, 2, 13}), Vector3(w, h / 2, 10), 1e-2f));

    // Turned to look along +x, the world +x axis is the view's centre.
    cam.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Approximately(cam.WorldToScreenPoint({6, 2, 3}), Vector3(w / 2, h / 2, 5), 1e-3f));

    cam.orthographic = true;
    // The size is half the view's height, whatever the distance: from y = 2 the top edge is at 6.
    // The depth is still measured, 50 - 3 = 47.
    cam.orthographicSize = 4;
    cam.transform().SetRotation(Quaternion::identity());
    EXPECT_TRUE(Approximately(cam.WorldToScreenPoint({1, 6, 50}), Vector3(w / 2, h, 47), 1e-2f));
}

TEST_F(CameraTest, ScreenAndWorldConvertBackAndForth) {
    struct Case {
        const char* what;
        Vector3 position;
        Vector3 euler;
        bool orthographic;
        float fov;
    };
    const Case cases[] = {
        {"default", {0, 0, 0}, {0, 0, 0}, false, 60},
        {"follow camera looking down", {5, 10, -3}, {50, 20, 0}, false, 40},
        {"wide and rolled", {-2, 1, 4}, {10, -135, 15}, false, 100},
        {"orthographic", {3, 8, -8}, {45, 0, 0}, true, 60},
    };
    // Given in the camera's own space, all with positive z, so they lie in front of the camera
    // however it is turned.
    const Vector3 points[] = {{0, 0, 10}, {3, -2, 7}, {-40, 5, 60}, {0.5f, 0.5f, 1.5f}};
    for (const auto& c : cases) {
        Camera& cam = MakeCamera(c.what);
        cam.transform().SetPositionAndRotation(c.position, Quaternion::Euler(c.euler));
        cam.orthographic = c.orthographic;
        cam.fieldOfView = c.fov;
        for (Vector3 local : points) {
            // Starting from camera space makes the expected depth known: screen z has to equal the
            // local z.
            const Vector3 world = cam.CameraToWorldPoint(local);
            const Vector3 screen = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.what;
            EXPECT_TRUE(Approximately(cam.ScreenToWorldPoint(screen), world, 2e-3f)) << c.what << " " << local;
            // The ray through the point's screen position passes through the point.
            const Ray ray = cam.ScreenPointToRay(screen);
            // With a direction of unit length, this is the distance along the ray to the spot
            // nearest the point. It is measured from the ray's own origin, which is not the
            // camera's position.
            const float along = Vector3::Dot(world - ray.origin, ray.direction);
            EXPECT_TRUE(Approximately(ray.GetPoint(along), world, 2e-3f)) << c.what << " " << local;
        }
        Engine().DestroyImmediate(cam.gameObject());
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlane) {
    Camera& cam = MakeCamera("Cam");
    cam.transform().SetPosition({0, 5, 0});
    // The z of 123 must have no influence: the ray depends on x and y, and its origin lies at the
    // near distance.
    const Ray ray =
        cam.ScreenPointToRay({static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 123});
    EXPECT_TRUE(Approximately(ray.origin, Vector3(0, 5, cam.nearClipPlane)));
    EXPECT_TRUE(Approximately(ray.direction, Vector3::forward()));
}

TEST_F(CameraTest, ScreenSizeIsASettingThatEachEngineStartsFresh) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetResolution(1920, 1080);
    Camera& cam = MakeCamera("Cam");
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
    EXPECT_TRUE(Approximately(cam.WorldToScreenPoint({0, 0, 5}), Vector3(960, 540, 5)));

    {
        LogCapture log;
        // One side is valid in each call, yet the whole call is refused. Taking over 500 or 640
        // alone would show in the checks after this block.
        Screen::SetResolution(0, 500);
        Screen::SetResolution(640, -1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);

    // This replaces the engine, so cam refers to an object that is gone and must not be used
    // below. Both the resolution and the list behind Camera::main() have to start over.
    RestartEngine();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
