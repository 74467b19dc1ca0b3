// The world keeps each collider's world shape from step to step while nothing it is made from
// changes: every way a collider's world box can change is seen by the contacts of the next step,
// on the moving side and on the static side, however far up the hierarchy the change is made.

#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class KeptShapeTest : public PhysicsTest {
protected:
    // A static trigger zone at the origin reaching 1 m along each axis, and an item with a
    // kinematic body 10 m away on +x, two plain objects below the scene root: Root, at the
    // origin, then Holder, at (5, 0, 0), then Item, at (5, 0, 0) from the holder. Spare is a
    // plain object at (-5, 0, 0).
    struct Scene {
        GameObject *zone, *root, *holder, *item, *spare;
        BoxCollider* zoneBox;
        SphereCollider* sphere;
        Rigidbody* body;
    };
    Scene Build() {
        Scene s{};
        s.zone = &Zone("Zone", {0, 0, 0});
        s.zoneBox = s.zone->GetComponent<BoxCollider>();
        s.root = &Engine().CreateObject("Root");
        s.holder = &Engine().CreateObject("Holder", &s.root->transform());
        s.holder->transform().SetLocalPosition({5, 0, 0});
        s.item = &Engine().CreateObject("Item", &s.holder->transform());
        s.item->transform().SetLocalPosition({5, 0, 0});
        s.body = &s.item->AddComponent<Rigidbody>();
        s.body->isKinematic = true;
        s.sphere = &s.item->AddComponent<SphereCollider>();
        s.spare = &Engine().CreateObject("Spare");
        s.spare->transform().SetPosition({-5, 0, 0});
        return s;
    }
};

TEST_F(KeptShapeTest, EveryChangeOfAWorldBoxIsSeenByTheNextStep) {
    struct Case {
        const char* name;
        // Made before the step that the world keeps the shapes from.
        std::function<void(Scene&)> prepare;
        // Brings a collider of the item into the zone; returns that collider.
        std::function<Collider&(Scene&)> change;
    };
    const auto none = [](Scene&) {};
    const Case cases[] = {
        {"the item's local position", none,
         [](Scene& s) -> Collider& {
             s.item->transform().SetLocalPosition({-5, 0, 0});
             return *s.sphere;
         }},
        {"the item's world position", none,
         [](Scene& s) -> Collider& {
             s.item->transform().SetPosition({0, 0, 0});
             return *s.sphere;
         }},
        {"the item's scale", none,
         [](Scene& s) -> Collider& {
             s.item->transform().SetLocalScale(Vector3::one() * 20);
             return *s.sphere;
         }},
        {"the item's rotation, its sphere off its centre",
         [](Scene& s) {
             s.sphere->center = {0, 0, 10};
         },
         [](Scene& s) -> Collider& {
             s.item->transform().SetRotation(Quaternion::Euler(0, -90, 0));  // the sphere 10 m along -x
             return *s.sphere;
         }},
        {"the holder's position", none,
         [](Scene& s) -> Collider& {
             s.holder->transform().SetPosition({-5, 0, 0});
             return *s.sphere;
         }},
        {"the holder's rotation", none,
         [](Scene& s) -> Collider& {
             s.holder->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
             return *s.sphere;
         }},
        {"the holder's position, with the item's placement read before the step", none,
         [](Scene& s) -> Collider& {
             s.holder->transform().SetPosition({-5, 0, 0});
             EXPECT_NEAR(s.item->transform().position().x, 0, 1e-5f);
             EXPECT_NEAR(s.item->transform().localToWorldMatrix()(0, 3), 0, 1e-5f);
             return *s.sphere;
         }},
        // The step before clears what it read on the item, not on the objects above it.
        {"the root's second move",
         [](Scene& s) {
             s.root->transform().SetPosition({1, 0, 0});
         },
         [](Scene& s) -> Collider& {
             s.root->transform().SetPosition({-10, 0, 0});
             return *s.sphere;
         }},
        {"a new parent, keeping the local values", none,
         [](Scene& s) -> Collider& {
             s.item->transform().SetParent(&s.spare->transform(), false);
             return *s.sphere;
         }},
        {"the sphere's radius", none,
         [](Scene& s) -> Collider& {
             s.sphere->radius = 10;
             return *s.sphere;
         }},
        {"the sphere's centre", none,
         [](Scene& s) -> Collider& {
             s.sphere->center = {-10, 0, 0};
             return *s.sphere;
         }},
        // The second collider on the object reads the transform after the first has.
        {"a second collider on the item",
         [](Scene& s) {
             s.item->AddComponent<BoxCollider>().center = {0, 50, 0};
         },
         [](Scene& s) -> Collider& {
             s.item->transform().SetPosition({0, -50, 0});
             return *s.item->GetComponent<BoxCollider>();
         }},
        {"the item switched on, in the zone",
         [](Scene& s) {
             s.item->transform().SetPosition({0, 0, 0});
             s.item->SetActive(false);
         },
         [](Scene& s) -> Collider& {
             s.item->SetActive(true);
             return *s.sphere;
         }},
        {"the item's body switched on, in the zone",
         [](Scene& s) {
             s.item->transform().SetPosition({0, 0, 0});
             s.body->SetEnabled(false);
         },
         [](Scene& s) -> Collider& {
             s.body->SetEnabled(true);
             return *s.sphere;
         }},
        {"the zone's position", none,
         [](Scene& s) -> Collider& {
             s.zone->transform().SetPosition({10, 0, 0});
             return *s.sphere;
         }},
        {"the zone's rotation",
         [](Scene& s) {
             s.zoneBox->size = {2, 2, 22};
         },
         [](Scene& s) -> Collider& {
             s.zone->transform().SetRotation(Quaternion::Euler(0, 90, 0));
             return *s.sphere;
         }},
        {"the zone's size", none,
         [](Scene& s) -> Collider& {
             s.zoneBox->size = {21, 2, 2};
             return *s.sphere;
         }},
        {"the zone's centre", none,
         [](Scene& s) -> Collider& {
             s.zoneBox->center = {10, 0, 0};
             return *s.sphere;
         }},
        {"the zone's collider enabled, reaching the item",
         [](Scene& s) {
             s.zoneBox->size = {22, 2, 2};
             s.zoneBox->SetEnabled(false);
         },
         [](Scene& s) -> Collider& {
             s.zoneBox->SetEnabled(true);
             return *s.sphere;
         }},
        {"the zone made a trigger, reaching the item",
         [](Scene& s) {
             s.zoneBox->size = {22, 2, 2};
             s.zoneBox->isTrigger = false;
         },
         [](Scene& s) -> Collider& {
             s.zoneBox->isTrigger = true;
             return *s.sphere;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        Scene scene = Build();
        c.prepare(scene);
        Step();
        Step();
        ASSERT_EQ(World().contactCount(), 0u);
        Collider& touching = c.change(scene);
        Step();
        EXPECT_TRUE(World().InContact(*scene.zoneBox, touching));
        EXPECT_EQ(World().contactCount(), 1u);
    }
}

}  // namespace
