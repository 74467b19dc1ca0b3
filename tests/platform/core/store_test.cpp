/*
 * Exercises the engine's key-value store through the real prefs.json in the fixture's data
 * directory. The usual path is to set values, have them saved, restart the engine and read them
 * from the store of the new one. Where a damaged or leftover file is wanted, the test plants it on
 * disk and then restarts. A LogCapture records what the store reports meanwhile. The tests at the
 * end leave the store aside and cover the JSON conversion of plain records and the joining of
 * paths.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

class StoreTest : public testing_support::EngineTest {
protected:
    // Has to name the very file that the engine's store uses, because tests plant, delete and read
    // the file through this path.
    std::string StorePath() { return Files::Combine(DataPath(), "prefs.json"); }
};

TEST_F(StoreTest, ValuesReadBackWithTheirKindAndDefaults) {
    auto& s = Engine().store();
    s.SetInt("CurrentLevelInt", 3);
    s.SetFloat("TotalCoin", 12.5f);
    s.SetString("Name", "abc");
    EXPECT_EQ(s.GetInt("CurrentLevelInt", 1), 3);
    EXPECT_FLOAT_EQ(s.GetFloat("TotalCoin"), 12.5f);
    EXPECT_EQ(s.GetString("Name"), "abc");
    EXPECT_EQ(s.GetInt("Missing", 1), 1);
    // The default of -1 differs from both 0 and a truncated 12, so a conversion of 12.5 could not
    // pass for it.
    EXPECT_EQ(s.GetInt("TotalCoin", -1), -1);  // another kind reads as the default
    EXPECT_TRUE(s.HasKey("Name"));
    s.DeleteKey("Name");
    EXPECT_FALSE(s.HasKey("Name"));
}

TEST_F(StoreTest, EveryValueTheStoreHoldsSurvivesARestart) {
    using Ints = std::numeric_limits<int>;
    using Floats = std::numeric_limits<float>;
    // A stored 0 is told from a lost one by the default of 1 in the read-back below.
    const std::pair<const char*, int> ints[] = {
        {"IsSoundEnabled", 0}, {"Lowest", Ints::min()}, {"Highest", Ints::max()}};
    // Values that a decimal text form can easily spoil: a third needs nine significant digits to
    // come back as the same float, and the smallest subnormal could be rounded to zero.
    const std::pair<const char*, float> floats[] = {{"TotalCoin", Floats::max()}, {"Most negative", -Floats::max()},
                                                    {"Smallest", Floats::min()},  {"Tiniest", Floats::denorm_min()},
                                                    {"Minus zero", -0.0f},        {"Third", 1.0f / 3.0f}};
    // The explicit lengths 7 and 3 keep the embedded NUL in the string. Built from the bare
    // literals, these would end at it, as "nul" and "a".
    const std::pair<std::string, std::string> strings[] = {{"Quote \" and \\", "line\nbreak\ttab"},
                                                           {std::string("nul\0key", 7), std::string("a\0b", 3)},
                                                           {"caf\xc3\xa9", "\xf0\x9f\x98\x80"},
                                                           {"", "empty key"}};
    auto& s = Engine().store();
    for (auto [key, v] : ints) s.SetInt(key, v);
    for (auto [key, v] : floats) s.SetFloat(key, v);
    for (const auto& [key, v] : strings) s.SetString(key, v);
    ASSERT_TRUE(s.Save());
    // Opened before the restart, so that a complaint made while the file is loaded is caught too.
    LogCapture log;
    RestartEngine();
    auto& back = Engine().store();
    // No key occurs twice across the three tables, so 3 + 6 + 4 = 13 entries are due. Keys cut at
    // a NUL or merged would upset the count.
    EXPECT_EQ(back.size(), std::size(ints) + std::size(floats) + std::size(strings));
    // The message after << is evaluated only when the check fails, so Lines()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].message;
    for (auto [key, v] : ints) EXPECT_EQ(back.GetInt(key, 1), v) << key;
    for (auto [key, v] : floats) {
        EXPECT_EQ(back.GetFloat(key, 1), v) << key;
        // -0.0f compares equal to 0.0f, so a lost sign shows up only here.
        EXPECT_EQ(std::signbit(back.GetFloat(key, 1)), std::signbit(v)) << key;
    }
    for (const auto& [key, v] : strings) EXPECT_EQ(back.GetString(key), v) << key;
}

TEST_F(StoreTest, SavePointsWriteTheFile) {
    struct Point {
        const char* name;
        // Engine() is a function in this scope, so the type of the same name has to be written
        // with the class keyword.
        std::function<void(class Engine&)> trigger;
    };
    const Point points[] = {
        {"explicit save", [](class Engine& e) { e.store().Save(); }},
        {"pause", [](class Engine& e) { e.SetApplicationPause(true); }},
        {"quit", [](class Engine& e) { e.Quit(); }},
        {"scene load",
         [](class Engine& e) {
             e.RegisterScene("S", nullptr);
             e.LoadScene("S");
         }},
        {"autosave", [](class Engine& e) { e.RunFor(6.0f, 0.1f); }},
    };
    for (const auto& p : points) {
        RestartEngine();
        // Deleted after the restart, not before it: the engine being replaced saves as it ends and
        // could put the file back.
        Files::Delete(StorePath());
        Engine().store().SetInt("K", 5);
        // Two frames of 0.1 s are too short for the autosave to fall due; its own case runs for 6
        // s.
        Engine().Run(2, 0.1f);
        EXPECT_FALSE(Files::Exists(StorePath())) << p.name << ": written before a save point";
        p.trigger(Engine());
        EXPECT_TRUE(Files::Exists(StorePath())) << p.name;
    }
}

// Saves twice, so that the second save meets an existing file and has to replace it.
TEST_F(StoreTest, ASaveReplacesTheFileWholeAndLeavesNoTemporary) {
    Engine().store().SetInt("A", 1);
    ASSERT_TRUE(Engine().store().Save());
    Engine().store().SetInt("A", 2);
    ASSERT_TRUE(Engine().store().Save());
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(DataPath())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
    auto text = Files::ReadAllText(StorePath());
    ASSERT_TRUE(text);
    // Matches the text as written, including the space after the colon, so a change of the JSON
    // formatting fails here as well.
    EXPECT_NE(text->find("\"A\": 2"), std::string::npos);
    // A temporary left behind by a crash mid-save does not disturb the next start, which clears it.
    ASSERT_TRUE(Files::WriteAllText(StorePath() + ".tmp-Ab12Cd", "{ torn"));
    RestartEngine();
    EXPECT_EQ(Engine().store().GetInt("A"), 2);
    EXPECT_FALSE(Files::Exists(StorePath() + ".tmp-Ab12Cd"));
}

// The lock separates a dead temporary from a live one: the system drops a flock when its holder
// ends, so a temporary that nobody has locked has no writer left.
TEST_F(StoreTest, ClearingKilledWritesLeavesAWriteUnderWayAndOtherFilesAlone) {
    const std::string killed = StorePath() + ".tmp-Ab12Cd";
    const std::string underWay = StorePath() + ".tmp-Zz99Yy";
    // Near misses that must stay: a suffix of seven characters where the store's temporaries have
    // six, a temporary belonging to another file, and a damaged file that was set aside.
    const std::vector<std::string> others = {StorePath() + ".tmp-toolong", DataPath() + "/Save.json.tmp-Ab12Cd",
                                             StorePath() + ".corrupt"};
    for (const std::string& path : others) ASSERT_TRUE(Files::WriteAllText(path, "x"));
    ASSERT_TRUE(Files::WriteAllText(killed, "{ torn"));
    ASSERT_TRUE(Files::WriteAllText(underWay, "{ half"));
    // Another process writing holds its temporary's lock.
    const int writer = ::open(underWay.c_str(), O_RDONLY);
    // A flock belongs to the open file description, not to the process, so this separate open can
    // play the other process within one test.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    EXPECT_EQ(Files::RemoveStaleTemporaries(StorePath()), 1);
    EXPECT_FALSE(Files::Exists(killed));
    EXPECT_TRUE(Files::Exists(underWay));
    for (const std::string& path : others) EXPECT_TRUE(Files::Exists(path)) << path;
    ::close(writer);
    // Closing the descriptor released the lock, which turns the same file into a stale one.
    EXPECT_EQ(Files::RemoveStaleTemporaries(StorePath()), 1);
    EXPECT_FALSE(Files::Exists(underWay));
}

TEST_F(StoreTest, ACorruptFileIsReportedKeptAsideAndTheGameStartsFromDefaults) {
    // The first text is broken JSON. The others parse but break the layout: a top-level object
    // whose known sections are objects holding values of their own kind.
    const std::pair<const char*, const char*> cases[] = {
        {"{ \"ints\": { \"A\": 1 ", "syntax"},
        {"[1, 2]", "top level is not an object"},
        {"{\"ints\": {\"A\": \"x\"}}", "\"A\" in \"ints\" is not a whole number"},
        {"{\"ints\": {\"A\": [1]}}", "\"A\" in \"ints\" is not a whole number but a list"},
        {"{\"floats\": {\"A\": true}}", "\"A\" in \"floats\" is not a number"},
        {"{\"ints\": {\"A\": 2.5}}", "is not a whole number"},
        {"{\"strings\": 3}", "section \"strings\" is not an object"},
        {"{\"colours\": {}}", "unknown section"},
    };
    for (auto [content, reason] : cases) {
        RestartEngine();
        Engine().store();  // settle whatever the previous case left
        // Clears the earlier case's .corrupt file too, which could otherwise be mistaken for the
        // copy set aside in this case.
        for (const auto& e : std::filesystem::directory_iterator(DataPath())) std::filesystem::remove(e.path());
        // The running store must have nothing unsaved here, or the engine's end would write over
        // the planted text.
        ASSERT_TRUE(Files::WriteAllText(StorePath(), content));
        LogCapture log;
        RestartEngine();
        // Nothing is salvaged from a refused file: a lenient reader would give 1 for the torn text
        // and 2 for the 2.5.
        EXPECT_EQ(Engine().store().GetInt("A", -1), -1) << content;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << content;
        EXPECT_NE(log.Lines()[0].message.find(StorePath()), std::string::npos);
        EXPECT_NE(log.Lines()[0].message.find(reason), std::string::npos) << log.Lines()[0].message;
        EXPECT_FALSE(Files::Exists(StorePath()));
        auto aside = Files::ReadAllText(StorePath() + ".corrupt");
        ASSERT_TRUE(aside) << content;
        EXPECT_EQ(*aside, content);
        // The game goes on and saves a fresh file.
        Engine().store().SetInt("A", 4);
        EXPECT_TRUE(Engine().store().Save());
    }
}

TEST_F(StoreTest, NonFiniteNumbersAreRefused) {
    LogCapture log;
    Engine().store().SetFloat("TotalCoin", 1.0f);
    // JSON has no notation for NaN, so the value is turned away when set, and the 1.0 from before
    // stays.
    Engine().store().SetFloat("TotalCoin", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Engine().store().GetFloat("TotalCoin"), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(StoreTest, TextThatIsNotUtf8IsRefusedAndSavingGoesOn) {
    struct Case {
        const char* name;
        std::string key, value;
    };
    // One way of breaking UTF-8 per case. In "cut short" the last byte announces a sequence of
    // three and the text ends there.
    const Case cases[] = {
        {"cut short", "Name", "caf\xe9"},
        {"stray continuation", "Name", "a\x80"},
        {"overlong", "Name", "\xc0\xaf"},
        {"surrogate", "Name", "\xed\xa0\x80"},
        {"beyond U+10FFFF", "Name", "\xf4\x90\x80\x80"},
        {"bad key", "Na\xffme", "fine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        auto& s = Engine().store();
        s.SetString("Name", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80");  // well-formed, kept
        LogCapture log;
        s.SetString(c.key, c.value);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        // The other cases use the key "Name", which already holds the good text, so absence can be
        // checked for the bad key alone.
        if (c.key != "Name") {
            EXPECT_FALSE(s.HasKey(c.key));
        }
        s.SetInt("Coins", 7);
        // Malformed text that got past SetString would cause trouble only at this later write, far
        // from the call that brought it in.
        EXPECT_NO_THROW(Engine().RunFor(6.0f, 0.1f));  // an autosave falls due
        // Shows that the autosave really wrote, and was not merely skipped without an exception.
        EXPECT_FALSE(s.HasUnsavedChanges());
        RestartEngine();
        EXPECT_EQ(Engine().store().GetString("Name"), "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80");
        EXPECT_EQ(Engine().store().GetInt("Coins"), 7);
    }
}

// The save at a scene load or at the engine's end has to come after OnDisable and OnDestroy have
// run; an earlier one would miss both values.
TEST_F(StoreTest, WritesFromTeardownHooksAreSaved) {
    struct SaveOnTeardown : Component {
        void OnDisable() override { engine().store().SetInt("Disabled", 1); }
        void OnDestroy() override { engine().store().SetInt("Destroyed", 1); }
    };
    struct Point {
        const char* name;
        std::function<void(class Engine&)> teardown;
    };
    const Point points[] = {
        {"scene load",
         [](class Engine& e) {
             e.RegisterScene("S", nullptr);
             e.LoadScene("S");
         }},
        {"engine end", [this](class Engine&) { RestartEngine(); }},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        RestartEngine();
        Files::Delete(StorePath());
        Engine().CreateObject("W").AddComponent<SaveOnTeardown>();
        Engine().Step(0.02f);
        p.teardown(Engine());
        // Reads the file through a second store. After a scene load the engine's own store still
        // has the values in memory, saved or not.
        KeyValueStore onDisk(StorePath());
        EXPECT_EQ(onDisk.GetInt("Disabled"), 1);
        EXPECT_EQ(onDisk.GetInt("Destroyed"), 1);
    }
}

struct Record {
    int level = 1;
    std::string name;
    std::vector<bool> flags;
};
// With this form of the macro, a member missing from the JSON takes its value from a
// default-constructed Record, so text without "level" gives 1 instead of an exception.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, level, name, flags)

TEST(Json, PlainRecordsRoundTripAndBadTextIsAnError) {
    Record r{3, "x", {true, false}};
    auto back = Json::FromJson<Record>(Json::ToJson(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->flags, (std::vector<bool>{true, false}));
    std::string error;
    // Bad text gives an empty result, not an exception; the reason goes to the optional second
    // argument.
    EXPECT_FALSE(Json::FromJson<Record>("{nope", &error));
    EXPECT_FALSE(error.empty());
}

// A second path starting with a slash replaces the first altogether, so a caller who wants to stay
// below a directory must pass a relative one. An empty first part adds no separator, as "/a" would
// be a rooted path.
TEST(Paths, CombineJoinsWithOneSeparatorAndHonoursRootedSeconds) {
    EXPECT_EQ(Files::Combine("/data", "Save.json"), "/data/Save.json");
    EXPECT_EQ(Files::Combine("/data/", "Save.json"), "/data/Save.json");
    EXPECT_EQ(Files::Combine("/data", "/Save.json"), "/Save.json");
    EXPECT_EQ(Files::Combine("", "a"), "a");
}

}  // namespace
