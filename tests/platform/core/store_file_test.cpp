// The store's file on disk: its text, values no key can hold, corrupt text, things standing where
// the file belongs, failed and concurrent saves.

#include "platform/core/internal/store_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreFileTest : public testing_support::EngineTest {
protected:
    std::string StorePath() { return Files::Combine(DataPath(), "prefs.json"); }
    // Starts a new engine on the given file contents and reads the store.
    KeyValueStore& StartOn(const std::string& content) {
        // The file has to be in place before the restart, because the store is read when the
        // engine starts. The returned reference belongs to the new engine; one taken earlier must
        // not be used any more.
        EXPECT_TRUE(Files::WriteAllText(StorePath(), content));
        RestartEngine();
        return Engine().store();
    }
};

// The file as the JSON library writes it: the text every store file written so far has.
std::string LibraryText(const store_file::Values& values) {
    // All three sections are written even when they are empty, so an empty store still has a fixed
    // text.
    nlohmann::json doc = {{"ints", nlohmann::json::object()},
                          {"floats", nlohmann::json::object()},
                          {"strings", nlohmann::json::object()}};
    for (const auto& [key, value] : values) {
        // The type a value holds picks its section, and the section is what brings the type back:
        // 1.0f stays a float because it is found under "floats".
        if (const int* i = std::get_if<int>(&value))
            doc["ints"][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc["floats"][key] = *f;
        else
            doc["strings"][key] = std::get<std::string>(value);
    }
    // Two spaces of indentation and a final newline, which dump does not add itself.
    return doc.dump(2) + "\n";
}

// Compares the store's own writer with the JSON library, then reads the text back. Both are
// needed: equal text keeps the file format, and the round trip shows that no value loses its type
// or its last digit.
TEST(StoreFileText, IsTheJsonLibrarysTextByteForByteAndReadsBackUnchanged) {
    using Values = store_file::Values;
    std::string everyControl;
    // Built character by character because the first one is '\0', which would end a C string
    // literal at once.
    for (char c = 0; c < 0x20; ++c) everyControl += c;
    // The values sit at the edges of the format: the limits of int and float, powers of ten around
    // which number formatting may switch to an exponent, characters with short escapes or none,
    // and UTF-8 of two, three and four bytes. The library holds floats as doubles, so 0.1f is
    // written as 0.10000000149011612.
    const Values cases[] = {
        {},
        {{"only", 1}},
        {{"a", 0}, {"b", -1}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}},
        {{"zero", 0.0f},
         {"minus zero", -0.0f},
         {"one", 1.0f},
         {"tenth", 0.1f},
         {"small", 1e-4f},
         {"smaller", 1e-5f},
         {"tiniest", std::numeric_limits<float>::denorm_min()},
         {"least normal", std::numeric_limits<float>::min()},
         {"largest", std::numeric_limits<float>::max()},
         {"most negative", std::numeric_limits<float>::lowest()},
         {"large whole", 123456789.0f},
         {"1e15", 1e15f},
         {"1e16", 1e16f},
         {"pi", 3.14159265f},
         {"money", 1234.5f}},
        {{"empty", std::string()},
         {"plain", std::string("T-shirt")},
         {"quotes and slashes", std::string("say \"hi\" \\ a/b")},
         {"short escapes", std::string("\b\f\n\r\t")},
         {"every control", everyControl},
         {"delete and above", std::string("\x7f caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x91\x95")}},
        {{"key \"quoted\"\n\x01", 7}, {"mixed", 2.5f}, {"text", std::string("x")}, {"\xc3\xa9", -3}},
    };
    // The same buffer serves every case, so a shorter text also follows the longer one of the case
    // before.
    std::string kept = "a buffer that held a longer text before, which must not show through";
    for (const Values& values : cases) {
        const std::string expected = LibraryText(values);
        EXPECT_EQ(store_file::Write(values), expected);
        store_file::Write(values, kept);
        EXPECT_EQ(kept, expected) << "written into a kept buffer";
        const store_file::ReadResult back = store_file::Read(kept);
        // The later checks look into the values that were read, so the test stops here with the
        // reader's message if the text was refused.
        ASSERT_FALSE(back.corrupt) << *back.corrupt;
        EXPECT_TRUE(back.refused.empty());
        EXPECT_EQ(back.values, values);
        for (const auto& [key, value] : values) {
            // 0.0f == -0.0f is true, so the comparison above would not notice a lost minus sign.
            if (const float* f = std::get_if<float>(&value)) {
                EXPECT_EQ(std::signbit(std::get<float>(back.values.at(key))), std::signbit(*f)) << key;
            }
        }
    }
}

TEST_F(StoreFileTest, AValueNoKeyCanHoldReadsItsDefaultAndTheRestIsKept) {
    struct Case {
        const char* section;
        const char* value;
    };
    // Each number is valid JSON but too large for its type. 2147483648 is one more than the
    // largest int, 3.5e38 is just above the largest float of about 3.4e38, and 1e400 does not even
    // fit a double. The long whole numbers reach the end of 64 bits and go past it.
    const Case cases[] = {
        {"floats", "1e39"},
        {"floats", "-1e39"},
        {"floats", "1e400"},
        {"floats", "3.5e38"},
        {"ints", "2147483648"},
        {"ints", "-2147483649"},
        {"ints", "1e20"},
        {"ints", "18446744073709551615"},
        {"ints", "99999999999999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.value);
        LogCapture log;
        // The tested section appears twice in the text, once with a good value and once with "Bad"
        // and "Next". The reader therefore has to merge repeated sections; letting the second
        // replace the first would lose CurrentLevelInt or TotalCoin.
        auto& s = StartOn(std::string("{\"ints\": {\"CurrentLevelInt\": 7}, \"floats\": {\"TotalCoin\": 12.5}, \"") +
                          c.section + "\": {\"Bad\": " + c.value + ", \"Next\": 1}}");
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("\"Bad\" in \"" + std::string(c.section) + "\" is out of range"));
        EXPECT_TRUE(log.Contains(StorePath()));
        EXPECT_FALSE(s.HasKey("Bad"));
        // The given default comes back, and not a value cut down to the nearest limit.
        EXPECT_EQ(s.GetInt("Bad", -1), -1);
        EXPECT_EQ(s.GetInt("CurrentLevelInt"), 7);
        EXPECT_EQ(s.GetFloat("TotalCoin"), 12.5f);
        // "Next" stands after the refused value, so reading has to go on past it.
        EXPECT_TRUE(s.HasKey("Next"));

        // What is saved then reads back without a word at the next start.
        s.SetInt("TutorialStep", 2);
        ASSERT_TRUE(s.Save());
        log.Clear();
        RestartEngine();
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(Engine().store().GetInt("CurrentLevelInt"), 7);
        EXPECT_EQ(Engine().store().GetFloat("TotalCoin"), 12.5f);
    }
}

TEST_F(StoreFileTest, ACorruptFileIsOneReadableLineWithTheLineAndColumnOfTheFirstError) {
    struct Case {
        std::string content;
        std::string where;
        std::string what;
    };
    // Columns count characters and not bytes. In the third case the line break inside the string
    // is at column 25, although the three é before it take two bytes each and put it at byte 28.
    // In the first case the column is that of the closing quote, where the byte 0xE9 turns out to
    // lack its continuation.
    const Case cases[] = {
        {"{\n  \"ints\": {\"A\": 1},\n  \"strings\": {\"B\": \"caf\xe9\"}\n}", "line 3, column 25", "ill-formed UTF-8"},
        {"{\n\"ints\": {\n\"A\": 1,\n  x}}", "line 4, column 3", "while parsing object key"},
        {"{\"strings\": {\"caf\xc3\xa9\": \"\xc3\xa9\xc3\xa9\n\"}}", "line 1, column 25", "control character"},
        {"{\"ints\": {\"A\": 1}", "line 1, column 18", "unexpected end of input"},
        {"\xff\xfe{}", "line 1, column 1", "invalid literal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        LogCapture log;
        StartOn(c.content);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& message = log.Lines()[0].message;
        EXPECT_NE(message.find(c.where), std::string::npos) << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
        // The file may hold bytes that are not UTF-8, and the message must not carry them into the
        // log.
        EXPECT_TRUE(store_file::IsUtf8(message)) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        // "last read" and "json.exception" are phrases from the library's own error text, which
        // should not reach the reader of the log.
        EXPECT_EQ(message.find("last read"), std::string::npos) << message;
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
        // Empties the folder, so that nothing this case left behind is found by the next one.
        for (const auto& e : fs::directory_iterator(DataPath())) fs::remove(e.path());
    }
}

TEST_F(StoreFileTest, SomethingOtherThanAFileAtItsPlaceIsReportedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const std::string elsewhere = Files::Combine(DataPath(), "elsewhere.json");
    // The pipe has no writer, so simply opening it for reading would block and the engine would
    // not finish starting. The link leads to a valid store, so following it would look like
    // success.
    const Case cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a symbolic link", [&](const std::string& p) { fs::create_symlink(elsewhere, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Files::WriteAllText(elsewhere, "{\"ints\": {\"A\": 3}}"));
        c.make(StorePath());
        // symlink_status describes the link itself, where status would describe the file it points
        // to.
        const auto kind = fs::symlink_status(StorePath()).type();
        LogCapture log;
        RestartEngine();
        auto& s = Engine().store();
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(StorePath() + " is " + c.name));
        // The file behind the link holds A = 3, so a 0 shows that the link was not followed.
        EXPECT_EQ(s.GetInt("A"), 0) << "nothing is read through it";
        s.SetInt("A", 5);
        EXPECT_FALSE(s.Save());
        // Quitting with an unsaved change is one more occasion to save, and it must neither add a
        // line nor replace what stands there.
        Engine().Quit();
        EXPECT_EQ(log.Lines().size(), 1u) << "the failed saves add nothing";
        EXPECT_EQ(fs::symlink_status(StorePath()).type(), kind) << "still in its place";
        EXPECT_EQ(Files::ReadAllText(elsewhere), "{\"ints\": {\"A\": 3}}");

        // Once it is moved away the changes are saved.
        fs::remove(StorePath());
        EXPECT_TRUE(s.Save());
        // A second store reads the file afresh, which shows that the 5 is on disk and not just in
        // the memory of the first.
        EXPECT_EQ(KeyValueStore(StorePath()).GetInt("A"), 5);
        fs::remove(StorePath());
    }
}

TEST_F(StoreFileTest, AFailedSaveLogsOneLineUntilASaveSucceedsAgain) {
    auto& s = Engine().store();
    s.SetInt("A", 1);
    fs::create_directory(StorePath());  // appears while the game runs
    LogCapture log;
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    Engine().RunFor(6.0f, 0.1f);  // an autosave falls due
    Engine().SetApplicationPause(true);
    // Two direct saves, six seconds of frames and a pause together leave a single line, so a
    // lasting fault does not flood the log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].message.find("could not save " + StorePath() + " (a folder is in the way)"),
              std::string::npos)
        << log.Lines()[0].message;
    // A failed save keeps its changes marked as unsaved, so a later one can still write them.
    EXPECT_TRUE(s.HasUnsavedChanges());

    fs::remove(StorePath());
    EXPECT_TRUE(s.Save());
    s.SetInt("A", 2);
    // The successful save left a file here, and a folder cannot be created under the same name
    // until it is gone.
    fs::remove(StorePath());
    fs::create_directory(StorePath());
    EXPECT_FALSE(s.Save());
    // The log was not cleared, so these are the first failure and the new one.
    EXPECT_EQ(log.Lines().size(), 2u) << "a new failure after a success is reported again";
}

TEST_F(StoreFileTest, TwoStoresSavingOneFileAtOnceBothSucceed) {
    // As two processes on one data folder would: each save writes a temporary of its own.
    constexpr int kSaves = 40;
    // Each thread adds to its own element, and the test reads them after both joins, so no lock is
    // needed.
    int succeeded[2] = {0, 0};
    auto saver = [&](int who) {
        // Each thread has a store of its own, so the file and its folder are all that the two
        // savers compete for.
        KeyValueStore store(StorePath());
        for (int i = 0; i < kSaves; ++i) {
            store.SetInt("Saver" + std::to_string(who), i);
            succeeded[who] += store.Save();
        }
    };
    {
        LogCapture log;
        std::thread first(saver, 0), second(saver, 1);
        // Both threads must end before the log is checked, and before the capture and the counters
        // they use go away.
        first.join();
        second.join();
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(succeeded[0], kSaves);
    EXPECT_EQ(succeeded[1], kSaves);
    LogCapture log;
    KeyValueStore last(StorePath());
    EXPECT_TRUE(log.Lines().empty());
    // Each save writes the whole of one store, and the two do not merge. Whichever saved last has
    // its own key at 39, while the other key may be older or absent, so one match is all that can
    // be asked for.
    EXPECT_TRUE(last.GetInt("Saver0") == kSaves - 1 || last.GetInt("Saver1") == kSaves - 1) << "the last save won";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(DataPath())) names.push_back(e.path().filename());
    // Comparing the whole listing also catches a leftover under a name the test does not know.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"}) << "no temporary is left behind";
}

}  // namespace
