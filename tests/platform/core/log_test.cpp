// A log capture reused frame after frame: cleared, it keeps its lines' storage for the next lines.

#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "platform/core/game_object.h"

using namespace engine;

namespace {

class LogCaptureTest : public testing_support::EngineTest {};

TEST_F(LogCaptureTest, AClearedCaptureHoldsExactlyTheLinesWrittenSince) {
    LogCapture log;
    // The name is long on purpose: it becomes the context of the first line, so both strings of
    // that line are longer than anything written into its place later.
    GameObject& named = Engine().CreateObject("A rather long object name, longer than any short string");
    Log::Warning(std::string(200, 'w'), &named);
    Log::Error("second");
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The first message was 200 times 'w', so a search that still looked into kept storage would
    // find it here.
    EXPECT_FALSE(log.Contains("w"));

    Log::Info("short");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].message, "short") << "nothing of the longer line before it";
    EXPECT_EQ(log.Lines()[0].context, "") << "nor of its object";
    Log::Warning("two", &named);
    Log::Warning("three");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1].context, named.name);
    EXPECT_EQ(log.Lines()[2].message, "three");
    // The warning from before Clear no longer counts: only "two" and "three" are left.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
