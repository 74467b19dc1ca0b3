/*
 * Covers the lookup from a key, usually a collider, to a component or plain value.
 * CacheDictionaryShortcuts adds, finds and removes entries; the key and value types together pick
 * the dictionary, so the same key can serve several value types. The dictionaries are static,
 * which makes removal, destroyed values and an engine restart matter. Component lookups give a
 * pointer that is null when nothing is found, while the int lookups give an optional.
 */
#include "foundation/triggers/collider_cache.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

// A source that follows the game's convention: in the cache while enabled.
struct Sheep : Component {
    // Must be set before the component is first enabled, because both OnEnable and OnDisable
    // dereference it.
    Collider* trigger = nullptr;
    // The value type is deduced from this; Throw has only the collider to go by and needs the type
    // spelled out.
    void OnEnable() override { CacheDictionaryShortcuts::Cache(this, *trigger); }
    void OnDisable() override { CacheDictionaryShortcuts::Throw<Sheep>(*trigger); }
};
struct Wool : Component {};
struct Cash : Component {};

class ColliderCacheTest : public testing_support::EngineTest {
protected:
    Collider& MakeCollider(const std::string& name) {
        auto& box = Engine().CreateObject(name).AddComponent<BoxCollider>();
        box.isTrigger = true;
        return box;
    }
};

TEST_F(ColliderCacheTest, AComponentIsFoundByItsColliderWhileItIsEnabled) {
    Collider& trigger = MakeCollider("Sheep");
    // With the object off, adding the component does not run OnEnable, which would dereference the
    // trigger pointer while it is still null.
    trigger.gameObject().SetActive(false);
    auto& sheep = trigger.gameObject().AddComponent<Sheep>();
    sheep.trigger = &trigger;
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Sheep>(trigger), nullptr);

    // Activating the object runs OnEnable, which makes the entry. Disabling just the component
    // below removes it again while the object stays active.
    trigger.gameObject().SetActive(true);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Sheep>(trigger), &sheep);
    sheep.SetEnabled(false);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Sheep>(trigger), nullptr);
    CacheDictionaryShortcuts::Throw<Sheep>(trigger);  // throwing out what is not there does nothing
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Sheep>(MakeCollider("Other")), nullptr);
}

TEST_F(ColliderCacheTest, EachValueTypeKeepsItsOwnEntryForTheSameCollider) {
    Collider& trigger = MakeCollider("Item");
    auto& cash = trigger.gameObject().AddComponent<Cash>();
    auto& wool = trigger.gameObject().AddComponent<Wool>();
    CacheDictionaryShortcuts::Cache(&cash, trigger);
    CacheDictionaryShortcuts::Cache(&wool, trigger);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Cash>(trigger), &cash);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Wool>(trigger), &wool);
    // Removes from the Cash dictionary only; the Wool entry under the same collider has to stay.
    CacheDictionaryShortcuts::Throw<Cash>(trigger);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Cash>(trigger), nullptr);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Wool>(trigger), &wool);
}

TEST_F(ColliderCacheTest, ASecondRegistrationOfALiveEntryIsRefusedButADestroyedOneGivesWay) {
    Collider& trigger = MakeCollider("Wool");
    auto& first = trigger.gameObject().AddComponent<Wool>();
    auto& second = trigger.gameObject().AddComponent<Wool>();
    CacheDictionaryShortcuts::Cache(&first, trigger);
    // The refused call must also leave the old entry untouched, which the next line checks.
    EXPECT_THROW(CacheDictionaryShortcuts::Cache(&second, trigger), std::invalid_argument);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Wool>(trigger), &first);

    // Destroyed without a Throw, so the entry is left behind with a dead value. It must read as
    // null and must not block the next registration.
    Engine().DestroyImmediate(first);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Wool>(trigger), nullptr) << "a destroyed value reads empty";
    CacheDictionaryShortcuts::Cache(&second, trigger);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Wool>(trigger), &second);
}

TEST_F(ColliderCacheTest, GenericCachesTakeAnyKeyAndValue) {
    // The key is written as std::string because a bare literal has another type and would not name
    // the same dictionary.
    CacheDictionaryShortcuts::Cache(7, std::string("Cotton"));
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<int>(std::string("Cotton")), 7);
    // A missing int gives nullopt, so it cannot be mistaken for a stored 0.
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<int>(std::string("Iron")), std::nullopt);
    EXPECT_THROW(CacheDictionaryShortcuts::Cache(8, std::string("Cotton")), std::invalid_argument);
    CacheDictionaryShortcuts::Throw<int>(std::string("Cotton"));
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<int>(std::string("Cotton")), std::nullopt);

    GameObject& machine = Engine().CreateObject("ClothMachine");
    auto& wool = machine.AddComponent<Wool>();
    // The constness is part of the key type, and it has to match the dictionary named explicitly
    // below.
    const GameObject* key = &machine;
    CacheDictionaryShortcuts::Cache(&wool, key);
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<Wool>(key), &wool);
    // The shortcut and the dictionary reach the same entry. The extra parentheses keep the comma
    // in the template arguments from splitting the macro's arguments.
    EXPECT_EQ((GenericCacheDictionary<const GameObject*, Wool>::GetCache(key)), &wool);
}

TEST_F(ColliderCacheTest, AFreshEngineStartsWithEmptyCaches) {
    CacheDictionaryShortcuts::Cache(1, std::string("Level"));
    Collider& trigger = MakeCollider("Iron");
    CacheDictionaryShortcuts::Cache(&trigger.gameObject().AddComponent<Wool>(), trigger);
    // The trigger reference is dead after this, so the check below looks at the dictionary itself
    // instead of looking up the collider.
    RestartEngine();
    EXPECT_EQ(CacheDictionaryShortcuts::GetCache<int>(std::string("Level")), std::nullopt);
    EXPECT_TRUE(ColliderCacheDictionary<Wool>::CacheDictionary.empty());
}

}  // namespace
