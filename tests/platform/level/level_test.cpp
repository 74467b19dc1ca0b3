/*
 * Follows a level from the text of its file to running objects. Kinds, which belongs to one
 * engine, holds the components, fields, enums and templates that a file may name. Load checks the
 * text against them and returns either a level or an error; the level is then registered as a
 * scene, and loading that scene places the objects and fills their fields before they wake. The
 * tests use their own kinds: Pen, with fields of many types, its nested record Post, and the bare
 * Marker.
 */
#include "platform/level/level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/level/kinds.h"
#include "platform/navigation/navigation.h"

using engine::GameObject;
using engine::Handle;
using engine::Vector3;
using engine::level::Kinds;
using engine::level::Range;

namespace {

// Level files use the names given in Pen::RegisterKind, not these identifiers.
enum class Mood { Calm = 0, Wild = 1 };

// A plain record of editor data, as components nest them.
struct Post {
    // A file gives the name of an object here, and the handle receives that object's transform.
    Handle<engine::Transform> At;
    Mood mood = Mood::Calm;
    float Height = 1;
};

}  // namespace

// A specialisation cannot stand inside the unnamed namespace, which is why that is closed above
// and reopened below. It also has to come before Pen::RegisterKind, which uses it for the list of
// posts.
template <>
struct engine::level::Record<Post> {
    // Appears in the listing, as "a Post {...}", and in messages such as "is no member of Post".
    static constexpr const char* Name = "Post";
    static void Members(RecordMembers<Post>& r) {
        r.Field("At", &Post::At).Field("Mood", &Post::mood).Field("Height", &Post::Height, Range{0, 5});
    }
};

namespace {

// A component with a field of every supported type, one of them private.
class Pen : public engine::Component {
public:
    // Being a member of Pen lets it take the address of the private _speed, which code outside the
    // class could not do.
    static void RegisterKind(Kinds& kinds) {
        // Must come before the field of this type: a field whose enum has no names is refused with
        // a logic_error.
        kinds.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Wild", Mood::Wild}});
        // Pairs the name used in files with a member, and the two may differ, as "Mood" and mood
        // do. A Range on a list holds for its items: in Weights, [0, 2] fails at item 1.
        kinds.Register<Pen>("Pen")
            .Field("HitAmount", &Pen::HitAmount, Range{1, 10})
            .Field("Spacing", &Pen::Spacing)
            .Field("Open", &Pen::Open)
            .Field("Label", &Pen::Label)
            .Field("Mood", &Pen::mood)
            .Field("Offset", &Pen::Offset)
            .Field("Tint", &Pen::Tint)
            .Field("Gate", &Pen::Gate)
            .Field("Neighbour", &Pen::Neighbour)
            .Field("Spots", &Pen::Spots)
            .Field("Weights", &Pen::Weights, Range{0, 1})
            .Field("Posts", &Pen::Posts)
            .Field("_speed", &Pen::_speed);
    }

    // These initialisers are also the defaults that the kind reports, so changing one here means
    // changing the expected text in the tests.
    int HitAmount = 3;
    float Spacing = 1.5f;
    bool Open = false;
    std::string Label = "pen";
    Mood mood = Mood::Calm;
    Vector3 Offset{0, 1, 0};
    engine::Color Tint = engine::Color::white();
    Handle<GameObject> Gate;
    // The file names an object, which must have a Pen; naming a Marker without one is an error.
    Handle<Pen> Neighbour;
    std::vector<Handle<GameObject>> Spots;
    std::vector<float> Weights;
    std::vector<Post> Posts;

    float speed() const { return _speed; }
    // What the fields held when the object woke.
    int hitAmountAtAwake = 0;
    Pen* neighbourAtAwake = nullptr;

protected:
    // Copies what the fields hold at this moment, so a test can tell values set before waking from
    // values set afterwards.
    void Awake() override {
        hitAmountAtAwake = HitAmount;
        neighbourAtAwake = Neighbour.get();
    }

private:
    float _speed = 2;
};

void RegisterTestKinds(Kinds& kinds) {
    Pen::RegisterKind(kinds);
    // The gate is a child of the root, so a pen placed from this template gets a gate of its own,
    // and its post refers to that one rather than to the template's.
    kinds.Template("Pen", "a pen with its gate", [](engine::Engine& e, GameObject& root) {
        Pen& pen = root.AddComponent<Pen>();
        // One post at the gate, two units high.
        pen.Posts.push_back({e.CreateObject("Gate", &root.transform()).transform(), Mood::Calm, 2});
    });
    // Has no Pen, which makes it the wrong target for a Neighbour and lets a level file add the
    // component itself.
    kinds.Template("Marker", "a marker with a tip",
                   [](engine::Engine& e, GameObject& root) { e.CreateObject("Tip", &root.transform()); });
}

class LevelTest : public testing_support::EngineTest {
protected:
    // Registers with the current engine's kinds. After RestartEngine() they are gone, and a test
    // that needs them has to call Use again.
    void SetUp() override { Kinds::Of(Engine()).Use(&RegisterTestKinds); }

    // "Test" is the name under which the scene is loaded later, and "test.json" is what error
    // messages begin with. The content is passed in as text.
    engine::level::LevelResult Load(const std::string& text) {
        return engine::level::Load(Engine(), {"Test", "test.json", text});
    }
    // Registers the level as the scene "Test" and loads it.
    void Play(const std::string& text) {
        // A failed ASSERT leaves Play alone and not the test that called it, so the caller's later
        // checks still run.
        engine::level::LevelResult result = Load(text);
        ASSERT_FALSE(result.error) << result.error->What();
        // Moves the level out of the result, which must not be used for it afterwards.
        engine::level::LevelScenes::Of(Engine()).Register(std::move(*result.level));
        ASSERT_TRUE(Engine().LoadScene("Test"));
    }
    // Both pointers are followed unchecked, so the name must belong to an object that has a Pen
    // and is switched on: Find gives null for one placed inactive.
    Pen& PenOf(std::string_view name) { return *Engine().Find(name)->GetComponent<Pen>(); }
};

TEST_F(LevelTest, AKindListsItsFieldsWithTheMembersInitialValuesAsDefaults) {
    const auto* pen = Kinds::Of(Engine()).FindComponent("Pen");
    ASSERT_NE(pen, nullptr);
    // Compares the defaults as JSON text, which keeps the kinds of number apart: the int 3 gives
    // "3", while the float 2 gives "2.0".
    auto defaultOf = [&](const char* field) { return pen->Field(field)->defaultValue.dump(); };
    EXPECT_EQ(defaultOf("HitAmount"), "3");
    EXPECT_EQ(defaultOf("Spacing"), "1.5");
    EXPECT_EQ(defaultOf("Label"), "\"pen\"");
    EXPECT_EQ(defaultOf("Mood"), "\"Calm\"");
    EXPECT_EQ(defaultOf("Offset"), "[0.0,1.0,0.0]");
    EXPECT_EQ(defaultOf("Gate"), "null");
    EXPECT_EQ(defaultOf("_speed"), "2.0");

    const std::string listing = Kinds::Of(Engine()).Listing();
    // The components of a template are listed from what its builder makes; the registration
    // mentions no Pen.
    EXPECT_NE(listing.find("  Pen: a pen with its gate\n    components: Pen\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("    HitAmount: a whole number = 3 (1 to 10)\n"), std::string::npos);
    EXPECT_NE(listing.find("    Neighbour: a reference to an object with Pen = null\n"), std::string::npos);
    EXPECT_NE(listing.find("    Weights: a list of (a number) = [] (0 to 1)\n"), std::string::npos);
    EXPECT_NE(listing.find("  Mood: Calm Wild\n"), std::string::npos);
    EXPECT_EQ(Engine().ObjectCount(), 0u);  // the listing's templates are gone again
}

TEST_F(LevelTest, RegisteringAKindTwiceOrAnEnumWithoutNamesIsRefused) {
    // Declared without a kinds.Enum call, so that its values have no names a file could use.
    enum class Unnamed { A };
    struct Holder : engine::Component {
        Unnamed value = Unnamed::A;
    };
    Kinds& kinds = Kinds::Of(Engine());
    EXPECT_THROW(kinds.Register<Pen>("Pen"), std::logic_error);
    EXPECT_THROW(kinds.Template("Pen", "", {}), std::logic_error);
    // The type of the member is first known in Field, so the refusal comes at registration and not
    // when a level is loaded.
    EXPECT_THROW(kinds.Register<Holder>("Holder").Field("value", &Holder::value), std::logic_error);
}

TEST_F(LevelTest, EveryEngineStartsWithTheEnginesOwnKindsOnly) {
    ASSERT_NE(Kinds::Of(Engine()).FindComponent("Pen"), nullptr);
    // SetUp does not run again for the new engine, which therefore knows just the kinds that
    // engines bring themselves, such as Ground.
    RestartEngine();
    EXPECT_EQ(Kinds::Of(Engine()).FindComponent("Pen"), nullptr);
    EXPECT_NE(Kinds::Of(Engine()).FindTemplate("Ground"), nullptr);
}

TEST_F(LevelTest, ARecordInAListKeepsTheMembersTheFileLeavesOutAndANewOneTakesItsDefaults) {
    EXPECT_NE(
        Kinds::Of(Engine()).Listing().find(
            "    Posts: a list of (a Post {At: a reference to an object; Mood: a name of Mood; Height: a number})"),
        std::string::npos);
    // The template's list already holds one post: its gate, Calm, height 2. South's first item is
    // laid over that post and changes the height alone, to 3. Its second item has no counterpart
    // in the template and starts from the initialisers of Post.
    Play(R"({"objects": [
        {"kind": "Pen", "name": "North"},
        {"kind": "Pen", "name": "South", "components": {"Pen": {"Posts": [{"Height": 3}, {"At": "North/Gate", "Mood": "Wild"}]}}}
    ]})");
    const Pen& north = PenOf("North");
    ASSERT_EQ(north.Posts.size(), 1u);
    // North leaves Posts out and so keeps the template's post, pointing to the gate below North
    // itself.
    EXPECT_EQ(north.Posts[0].At.get(), &Engine().Find("North")->transform().children().at(0)->gameObject().transform());
    const Pen& south = PenOf("South");
    ASSERT_EQ(south.Posts.size(), 2u);
    EXPECT_EQ(south.Posts[0].Height, 3);
    EXPECT_EQ(south.Posts[0].At->gameObject().name, "Gate");
    EXPECT_EQ(&south.Posts[0].At->parent()->gameObject(), &south.gameObject()) << "its own gate, as built";
    // The path "North/Gate" picks the child of another placed object, although South has a child
    // of the same name.
    EXPECT_EQ(south.Posts[1].At.get(), north.Posts[0].At.get());
    EXPECT_EQ(south.Posts[1].mood, Mood::Wild);
    // The height comes from the initialiser in Post, not from the 2 of the template's own post.
    EXPECT_EQ(south.Posts[1].Height, 1);
}

TEST_F(LevelTest, TheSharedTemplateOfAKindIsOneForEveryLevel) {
    Kinds& kinds = Kinds::Of(Engine());
    // The first call builds the template and later ones return the same object, whereas
    // MakeTemplate builds another at each call.
    GameObject& first = kinds.SharedTemplate("Pen");
    EXPECT_EQ(&kinds.SharedTemplate("Pen"), &first);
    EXPECT_NE(&kinds.MakeTemplate("Pen"), &first) << "MakeTemplate always makes a new one";
    EXPECT_EQ(&kinds.SharedTemplate<Pen>("Pen"), first.GetComponent<Pen>());
    // The typed form hands out the component, so a template without one is an error in the
    // program, reported by an exception.
    EXPECT_THROW(kinds.SharedTemplate<Pen>("Marker"), std::logic_error);
    Play(R"({"objects": []})");
    EXPECT_EQ(&kinds.SharedTemplate("Pen"), &first) << "kept across a scene load";
    // From here on first refers to a destroyed object and must not be used. The next call has to
    // notice that and build a new template.
    Engine().DestroyImmediate(first);
    GameObject& again = kinds.SharedTemplate("Pen");
    // Looks for the component instead of comparing addresses, because a new object may take the
    // place of the destroyed one in memory.
    EXPECT_NE(again.GetComponent<Pen>(), nullptr);
}

TEST_F(LevelTest, PlacedObjectsTakeTheirPlacementAndFieldsBeforeTheyWake) {
    // North refers to South and Marker, which come later in the file. That is allowed for fields,
    // while a parent has to be placed before its children.
    Play(R"({"objects": [
        {"kind": "Pen", "name": "North", "position": [1, 0, 2], "yaw": 90, "scale": 2,
         "components": {"Pen": {"HitAmount": 5, "Spacing": 0.25, "Open": true, "Label": "north", "Mood": "Wild",
                                "Offset": [1, 2, 3], "Tint": [1, 0, 0], "Gate": "North/Gate", "Neighbour": "South",
                                "Spots": ["Marker", "Marker/Tip"], "Weights": [0.5, 1], "_speed": 4}}},
        {"kind": "Pen", "name": "South", "parent": "North", "position": [0, 0, 5], "tag": "Sheep"},
        {"kind": "Marker", "name": "Marker", "rotation": [0, 0, 30], "active": false,
         "components": {"Pen": {"HitAmount": 2}}}
    ]})");
    Pen& north = PenOf("North");
    EXPECT_EQ(north.hitAmountAtAwake, 5);
    // South is placed after North, so the reference can be set here only if the objects are all
    // made before the first one wakes.
    EXPECT_EQ(north.neighbourAtAwake, &PenOf("South"));
    EXPECT_FLOAT_EQ(north.Spacing, 0.25f);
    EXPECT_TRUE(north.Open);
    EXPECT_EQ(north.Label, "north");
    EXPECT_EQ(north.mood, Mood::Wild);
    EXPECT_EQ(north.Offset, Vector3(1, 2, 3));
    // The file gives three channels, and the alpha is filled in as 1.
    EXPECT_EQ(north.Tint, engine::Color(1, 0, 0, 1));
    // Both pens have a child named "Gate", so this relies on Find returning North's.
    EXPECT_EQ(north.Gate.get(), Engine().Find("Gate"));
    EXPECT_FLOAT_EQ(north.speed(), 4);
    EXPECT_EQ(north.Weights, (std::vector<float>{0.5f, 1}));
    ASSERT_EQ(north.Spots.size(), 2u);
    EXPECT_EQ(north.Spots[0]->name, "Marker");
    // "Marker/Tip" leads to the child that the Marker template makes, even though the marker is
    // switched off.
    EXPECT_EQ(north.Spots[1]->name, "Tip");
    EXPECT_EQ(north.transform().position(), Vector3(1, 0, 2));
    EXPECT_NEAR(north.transform().eulerAngles().y, 90, 1e-3);
    // A single number for the scale applies to the three axes.
    EXPECT_EQ(north.transform().localScale(), Vector3(2, 2, 2));

    Pen& south = PenOf("South");
    EXPECT_EQ(&south.transform().parent()->gameObject(), &north.gameObject());
    EXPECT_NEAR(south.transform().position().x, 1 + 2 * 5, 1e-4);  // 5 m ahead, turned and scaled with North
    EXPECT_EQ(south.gameObject().tag, "Sheep");
    EXPECT_EQ(south.HitAmount, 3);  // untouched fields keep their defaults

    EXPECT_EQ(Engine().Find("Marker"), nullptr);  // placed switched off
    // Reached through North's reference, because Find passes over an object that is switched off.
    GameObject& marker = *north.Spots[0];
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_EQ(marker.GetComponent<Pen>()->HitAmount, 2);  // the component was added
    EXPECT_NEAR(marker.transform().localEulerAngles().z, 30, 1e-3);
}

TEST_F(LevelTest, ALevelWithGroundHasItsNavigationMeshOnceLoaded) {
    Play(R"({"objects": [
        {"kind": "Ground", "name": "Ground", "scale": [2, 1, 2]},
        {"kind": "Obstacle", "name": "Rock", "position": [0, 0.5, 0], "scale": [2, 1, 2]}
    ]})");
    auto& navigation = Engine().Service<engine::Navigation>();
    // The test asks for no build itself: loading the scene has to bring the mesh along.
    EXPECT_TRUE(navigation.isBuilt());
    // The rock is centred here, and a search radius of 0.5 is too short to reach the open ground
    // beside it.
    const auto onRock = navigation.SamplePosition({0, 0, 0}, 0.5f);
    const auto inTheOpen = navigation.SamplePosition({7, 0, 7}, 0.5f);
    EXPECT_FALSE(onRock);
    EXPECT_TRUE(inTheOpen);
}

// Each text is loaded on its own and must give an error containing the expected words, no level,
// and no object in the engine.
TEST_F(LevelTest, EveryKindOfMistakeIsRefusedWithOneMessageAndNothingIsMade) {
    struct Case {
        const char* what;
        std::string text;
        // Need only occur somewhere in the error, so some cases leave out the beginning. An object
        // without a name is called by its place counted from 1, as "#1", while the items of a list
        // are counted from 0.
        std::string message;
    };
    // Takes the inside of the "objects" list, so a case may pass several objects separated by
    // commas.
    const auto one = [](const std::string& object) { return R"({"objects": [)" + object + "]}"; };
    // Positions are line and column. In "syntax", 2:31 is the brace after the stray comma; in the
    // overflow case, 2:43 is the last character of 1e400. In "nested too deep", the outer object,
    // its list and the placed object are three levels already, so the 62nd bracket opens level 65;
    // 54 characters stand before the brackets, which gives column 54 + 62 = 116. Changing the text
    // in front of a mistake moves these numbers.
    const std::vector<Case> cases = {
        {"syntax", "{\"objects\": [\n  {\"kind\": \"Pen\", \"name\": \"A\",}\n]}",
         "test.json:2:31: syntax error while parsing object key"},
        {"number beyond a double", "{\"objects\": [\n  {\"kind\": \"Pen\", \"name\": \"A\", \"yaw\": 1e400}\n]}",
         "test.json:2:43: number overflow parsing '1e400'"},
        {"nested too deep", one(R"({"kind": "Pen", "name": "A", "position": )" + std::string(65, '[')),
         "test.json:1:116: lists and objects nested more than 64 deep"},
        {"not an object", "[]", "test.json: a level file is a JSON object"},
        {"no objects", R"({"object": []})", "test.json: \"object\": unknown member"},
        {"no name", one(R"({"kind": "Pen"})"),
         "test.json: object \"#1\", field \"name\": every placed object needs a name"},
        {"unknown kind", one(R"({"kind": "Sheep", "name": "A"})"),
         "test.json: object \"A\", field \"kind\": unknown kind \"Sheep\""},
        {"unknown member", one(R"({"kind": "Pen", "name": "A", "colour": 1})"),
         "test.json: object \"A\", field \"colour\": unknown member of a placed object"},
        {"bad placement", one(R"({"kind": "Pen", "name": "A", "position": [1, 2]})"),
         "test.json: object \"A\", field \"position\": expected a list of 3 numbers, not [1,2]"},
        {"yaw and rotation", one(R"({"kind": "Pen", "name": "A", "rotation": [0, 1, 0], "yaw": 3})"),
         "field \"yaw\": give either \"yaw\" or \"rotation\", not both"},
        {"unknown component", one(R"({"kind": "Pen", "name": "A", "components": {"Sheep": {}}})"),
         "test.json: object \"A\", field \"Sheep\": unknown component kind"},
        {"unknown field", one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Hits": 1}}})"),
         "test.json: object \"A\", field \"Pen.Hits\": unknown field of Pen"},
        {"wrong type", one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"HitAmount": "three"}}})"),
         "test.json: object \"A\", field \"Pen.HitAmount\": expected a whole number, not \"three\""},
        {"fraction for a whole number",
         one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"HitAmount": 2.5}}})"),
         "field \"Pen.HitAmount\": expected a whole number, not 2.5"},
        {"out of range", one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"HitAmount": 11}}})"),
         "test.json: object \"A\", field \"Pen.HitAmount\": 11 is out of range (1 to 10)"},
        {"list item out of range", one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Weights": [0, 2]}}})"),
         "field \"Pen.Weights\": item 1: 2 is out of range (0 to 1)"},
        {"unknown enum name", one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Mood": "Sad"}}})"),
         "field \"Pen.Mood\": expected one of Calm, Wild, not \"Sad\""},
        {"colour channel", one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Tint": [2, 0, 0]}}})"),
         "field \"Pen.Tint\": 2 is out of range (0 to 1)"},
        {"duplicate name", one(R"({"kind": "Pen", "name": "A"}, {"kind": "Marker", "name": "A"})"),
         "test.json: object \"A\", field \"name\": the name is used by an earlier object"},
        {"missing reference", one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Gate": "Nowhere"}}})"),
         "test.json: object \"A\", field \"Pen.Gate\": refers to a missing object: there is no object \"Nowhere\""},
        {"missing child", one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Gate": "A/Door"}}})"),
         "field \"Pen.Gate\": refers to a missing object: \"A\" has no child \"Door\""},
        {"reference of the wrong kind",
         one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Neighbour": "M"}}}, {"kind": "Marker", "name": "M"})"),
         "test.json: object \"A\", field \"Pen.Neighbour\": refers to \"M\", which has no Pen"},
        {"missing parent", one(R"({"kind": "Pen", "name": "A", "parent": "B"})"),
         "object \"A\", field \"parent\": there is no object \"B\" in this file"},
        {"unknown record member",
         one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Posts": [{"Width": 1}]}}})"),
         "field \"Pen.Posts\": item 0: \"Width\" is no member of Post"},
        {"record member out of range",
         one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Posts": [{}, {"Height": 6}]}}})"),
         "field \"Pen.Posts\": item 1: Height: 6 is out of range (0 to 5)"},
        {"record reference to a missing object",
         one(R"({"kind": "Pen", "name": "A", "components": {"Pen": {"Posts": [{"At": "Nowhere"}]}}})"),
         "field \"Pen.Posts\": item 0: At: refers to a missing object: there is no object \"Nowhere\""},
        {"parent placed later", one(R"({"kind": "Pen", "name": "A", "parent": "B"}, {"kind": "Pen", "name": "B"})"),
         "object \"A\", field \"parent\": \"B\" is placed after this object; place parents first"},
    };
    for (const Case& c : cases) {
        engine::level::LevelResult result = Load(c.text);
        // Stops the test when there is no error, since the message is read through it below.
        ASSERT_TRUE(result.error) << c.what;
        EXPECT_FALSE(result.level) << c.what;
        EXPECT_NE(result.error->What().find(c.message), std::string::npos) << c.what << ": " << result.error->What();
        // Some mistakes, such as "A" having no child "Door", depend on what a template builds, and
        // still no object may be left behind by the check.
        EXPECT_EQ(Engine().ObjectCount(), 0u) << c.what;
    }
}

}  // namespace
