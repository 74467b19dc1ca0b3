// The character's harvesting zone: the animation of the source in reach and the slowdown, kept
// while the character goes from one source to the next and dropped 0.1 s after the last one.

#include <gtest/gtest.h>

#include <string>

#include "player/player_controller.h"
#include "source_fixture.h"
#include "sources/cotton_field.h"
#include "sources/cotton_plant.h"
#include "sources/iron_field.h"
#include "sources/iron_mine.h"
#include "sources/sheep.h"
#include "sources/sheep_field.h"

using namespace engine;
using namespace sources_test;

namespace {

// Places a sheep, a cotton plant or an iron mine beside the player character and checks the
// animation flag and speed multiplier that come from having it in reach. A source is placed first
// and the character second; the tests then move the character by setting its position and count
// steps around the 0.1 s for which the effect lingers. Sources get a high hit amount so that they
// are not used up midway.
enum class Kind { Sheep, CottonPlant, IronMine };

class CollectorTest : public SourcesTest {
protected:
    void SetUp() override {
        SourcesTest::SetUp();
        // Made anew for each engine, since the template belongs to the engine it was made in.
        characterTemplate = &Levels::GameKinds(Engine()).MakeTemplate("Player");
    }

    // One source of the kind at `at`, ready to give.
    void PlaceSource(Kind kind, Vector3 at) {
        switch (kind) {
            case Kind::Sheep: {
                SheepField& field = Template<SheepField>("SheepField");
                field.SheepTemplate->HitAmount = 100;  // stays woolly for the whole test
                field.GridSize = {2, 2};
                field.SheepAmount = 1;
                Engine().Instantiate(field, at, Quaternion::identity());
                // The sheep field gets time to run before the character appears; the plant and the
                // mine are used straight away.
                Seconds(0.6f);
                return;
            }
            case Kind::CottonPlant: {
                CottonField& field = Template<CottonField>("CottonField");
                // Set on the template before the field is instantiated, so the plant it grows
                // already has the higher amount.
                field.CottonPlantTemplate->HitAmount = 100;
                field.GridSize = {1, 1};
                Engine().Instantiate(field, at, Quaternion::identity());
                return;
            }
            case Kind::IronMine: {
                IronField& field = Template<IronField>("IronField");
                field.IronMineTemplate->HitAmount = 100;
                field.GridSize = {1, 1};
                Engine().Instantiate(field, at, Quaternion::identity());
                return;
            }
        }
    }

    Players::PlayerController& Character(Vector3 at) {
        GameObject& character = Engine().Instantiate(*characterTemplate, at, Quaternion::identity());
        return *character.GetComponent<Players::PlayerController>();
    }

    static bool Flag(const Players::PlayerController& player, const char* name) {
        return player.Animator->GetBool(name);
    }

    GameObject* characterTemplate = nullptr;
};

TEST_F(CollectorTest, TheSourceInReachSetsItsAnimationAndSlowsTheCharacterUntilJustAfterItLeaves) {
    struct Case {
        Kind kind;
        const char* flag;
    };
    for (const Case& c :
         {Case{Kind::Sheep, "Cropping"}, Case{Kind::CottonPlant, "Harvesting"}, Case{Kind::IronMine, "Mining"}}) {
        RestartEngine();
        // Called by hand because the restart leaves characterTemplate pointing at the former
        // engine's template.
        SetUp();
        PlaceSource(c.kind, {0, 0, 0});
        Players::PlayerController& player = Character({0, 0, 1.5f});
        Steps(3);
        EXPECT_TRUE(Flag(player, c.flag)) << c.flag;
        // Checks the two other flags as well, so a source that switched on more than its own
        // animation would fail.
        for (const char* other : {"Harvesting", "Cropping", "Mining"}) {
            if (std::string(other) == c.flag) continue;
            EXPECT_FALSE(Flag(player, other)) << c.flag << " sets only its own";
        }
        EXPECT_EQ(player.SpeedMultiplier, 0.75f) << c.flag;

        player.transform().SetPosition({20, 0, 20});
        Steps(3);  // left, less than 0.1 s ago
        EXPECT_TRUE(Flag(player, c.flag)) << c.flag;
        EXPECT_EQ(player.SpeedMultiplier, 0.75f) << c.flag;
        // Together with the three steps before, this passes the 0.1 s mark, so flag and slowdown
        // must both be gone.
        Steps(5);
        EXPECT_FALSE(Flag(player, c.flag)) << c.flag;
        EXPECT_EQ(player.SpeedMultiplier, 1.0f) << c.flag;
    }
}

TEST_F(CollectorTest, ASourceStillInReachKeepsTheAnimationWhenAnotherLeaves) {
    PlaceSource(Kind::CottonPlant, {-1, 0, 0});
    PlaceSource(Kind::CottonPlant, {1, 0, 0});
    Players::PlayerController& player = Character({0, 0, 0});
    Steps(3);
    ASSERT_TRUE(Flag(player, "Harvesting"));

    // From x = 2.8 the plants are 3.8 and 1.8 away, so one drops out of reach and the other stays.
    player.transform().SetPosition({2.8f, 0, 0});  // the first plant is out of reach now
    // Well beyond the 0.1 s delay, so a flag that is still set is owed to the second plant and not
    // to the delay after the first.
    Seconds(0.5f);
    EXPECT_TRUE(Flag(player, "Harvesting"));
    EXPECT_EQ(player.SpeedMultiplier, 0.75f);
}

}  // namespace
