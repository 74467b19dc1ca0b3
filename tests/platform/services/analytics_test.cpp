/*
 * Checks the record that two analytics front ends, ProgressionAnalytics and AppEvents, share: a
 * list of events in memory and a file with one JSON object per line. Each front end must be
 * initialised before its events count, and initialising is itself recorded. The memory list
 * belongs to one engine run, while the file lives on and grows. The tests read the file back and
 * compare it with the list.
 */
#include "platform/sdk/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine_fixture.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

class AnalyticsTest : public testing_support::EngineTest {
protected:
    std::string FilePath() const { return Files::Combine(DataPath(), "analytics.jsonl"); }
    // A missing file reads as empty text and gives no lines. A last line without a line break
    // still counts, and a line that is not valid JSON makes parse throw and so fails the test.
    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(Files::ReadAllText(FilePath()).value_or(""));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsTest, EventsAreKeptInMemoryAndAppendedAsJsonLines) {
    ProgressionAnalytics::Initialize();
    ProgressionAnalytics::NewProgressionEvent(ProgressionStatus::Start, "Level 3");
    // Lets two frames pass so that the frame stamps differ: the event before carries 0, the ones
    // after carry 2.
    Frames(2);
    bool initialised = false;
    // Reading the state inside the callback shows that it is already set by then, and the check
    // right after shows that the callback ran before Initialize returned.
    AppEvents::Initialize([&] { initialised = AppEvents::IsInitialized(); });
    EXPECT_TRUE(initialised);
    AppEvents::ActivateApp();
    AppEvents::LogAppEvent("Level 3 Started", 1.0f);
    ProgressionAnalytics::NewProgressionEvent(ProgressionStatus::Fail, "Level 3");

    ASSERT_EQ(AnalyticsLog::Events().size(), 6u);
    // Names are matched whole: Start and Fail of "Level 3" make 2, and "Level 3 Started" is not
    // counted with them.
    EXPECT_EQ(AnalyticsLog::Count("Level 3"), 2);
    EXPECT_EQ(AnalyticsLog::Count("Level 3 Started"), 1);
    EXPECT_EQ(AnalyticsLog::FilePath(), FilePath());

    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["sdk"], "progression");
    EXPECT_EQ(lines[0]["type"], "initialize");
    EXPECT_EQ(lines[1]["status"], "Start");
    EXPECT_EQ(lines[1]["name"], "Level 3");
    EXPECT_EQ(lines[1]["frame"], 0);
    EXPECT_EQ(lines[2]["sdk"], "appevents");
    EXPECT_EQ(lines[2]["status"], "Succeeded");
    EXPECT_EQ(lines[3]["type"], "activate");
    EXPECT_EQ(lines[4]["name"], "Level 3 Started");
    EXPECT_FLOAT_EQ(lines[4]["valueToSum"].get<float>(), 1.0f);
    EXPECT_TRUE(lines[4]["parameters"].empty());
    EXPECT_EQ(lines[4]["frame"], 2);
    EXPECT_EQ(lines[5]["status"], "Fail");
}

TEST_F(AnalyticsTest, TheFileGrowsAcrossRunsWhileMemoryStartsEmpty) {
    ProgressionAnalytics::Initialize();
    ProgressionAnalytics::NewProgressionEvent(ProgressionStatus::Complete, "Level 1");
    ASSERT_EQ(AnalyticsLog::Events().size(), 2u);
    ASSERT_EQ(FileLines().size(), 2u);
    // Clears the list and the initialised state but leaves the file: its two lines plus the new
    // initialize record make the 3 below.
    RestartEngine();
    EXPECT_TRUE(AnalyticsLog::Events().empty());
    EXPECT_FALSE(ProgressionAnalytics::IsInitialized());
    ProgressionAnalytics::Initialize();
    EXPECT_EQ(FileLines().size(), 3u);
}

TEST_F(AnalyticsTest, AnEventAfterALastLineWithoutItsEndStartsOnALineOfItsOwn) {
    // The text has no line break at its end. Appending straight after it would put two objects on
    // one line, and FileLines() would fail to parse them.
    ASSERT_TRUE(Files::WriteAllText(FilePath(), "{\"sdk\":\"progression\",\"type\":\"initialize\"}"));
    ProgressionAnalytics::Initialize();
    ProgressionAnalytics::NewProgressionEvent(ProgressionStatus::Start, "Level 1");
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "initialize");
    EXPECT_EQ(lines[1]["type"], "initialize");
    EXPECT_EQ(lines[2]["name"], "Level 1");
}

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreDroppedWithAWarning) {
    LogCapture log;
    ProgressionAnalytics::NewProgressionEvent(ProgressionStatus::Start, "Level 1");
    AppEvents::ActivateApp();
    AppEvents::LogAppEvent("Level 1 Started", 1.0f);
    EXPECT_TRUE(AnalyticsLog::Events().empty());
    EXPECT_FALSE(Files::Exists(FilePath()));
    // One warning for each of the three calls, whichever front end it went through.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(AnalyticsTest, InitialisingTwiceRecordsOnceAndStillCallsBack) {
    ProgressionAnalytics::Initialize();
    ProgressionAnalytics::Initialize();
    int callbacks = 0;
    AppEvents::Initialize([&] { ++callbacks; });
    AppEvents::Initialize([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 2);
    // One initialize record per front end: the repeated calls add nothing, although both callbacks
    // ran.
    EXPECT_EQ(AnalyticsLog::Events().size(), 2u);
}

TEST_F(AnalyticsTest, AFailedAppEventsInitialisationStillCallsBackAndLeavesItUninitialised) {
    AppEvents::Settings().initialisationSucceeds = false;
    bool called = false;
    AppEvents::Initialize([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(AppEvents::IsInitialized());
    EXPECT_FALSE(AppEvents::IsLoggedIn());
    LogCapture log;
    AppEvents::LogAppEvent("Level 1 Started", 1.0f);
    EXPECT_EQ(AnalyticsLog::Count("Level 1 Started"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The failed attempt is recorded, while the event logged after it is dropped with a warning.
    // This must be an ASSERT because the next check indexes the first element.
    ASSERT_EQ(AnalyticsLog::Events().size(), 1u);
    EXPECT_EQ(AnalyticsLog::Events()[0].status, "Failed");

    // A retry after the cause is gone succeeds.
    AppEvents::Settings().initialisationSucceeds = true;
    AppEvents::Initialize();
    EXPECT_TRUE(AppEvents::IsInitialized());
}

TEST_F(AnalyticsTest, AnUnwritableFileIsReportedOnceAndEventsStayInMemory) {
    // A directory at this path makes every attempt to write the file fail.
    std::filesystem::create_directories(FilePath());  // a folder where the file should be
    LogCapture log;
    ProgressionAnalytics::Initialize();
    ProgressionAnalytics::NewProgressionEvent(ProgressionStatus::Start, "Level 1");
    ProgressionAnalytics::NewProgressionEvent(ProgressionStatus::Complete, "Level 1");
    EXPECT_EQ(AnalyticsLog::Events().size(), 3u);
    // All three events fail to reach the file, but only the first failure is logged, so a long
    // session does not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("analytics.jsonl"));
}

}  // namespace
