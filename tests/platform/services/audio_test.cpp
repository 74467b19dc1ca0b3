/*
 * Checks how an audio source keeps its place in a clip and when it stops, without listening to any
 * sound. Most tests start a source, let a number of frames pass at sixty to the second, and read
 * its place or count the frames until it stops. Playback follows real time and the source's pitch,
 * and the game's time scale does not touch it. Pausing one source, pausing all through
 * AudioListener, and muting are separate states that the tests keep apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

class AudioTest : public testing_support::EngineTest {
protected:
    // A stopped source on an active object, holding a clip of `length` seconds.
    AudioSource& Source(float length = 1.0f) {
        // The source wakes before play on awake is turned off, but it has no clip at that point,
        // so nothing starts.
        auto& source = Engine().CreateObject("Speaker").AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(AudioClip("Clip", length));
        return source;
    }
    // Frames until the source stops, up to `limit`.
    int FramesUntilStopped(AudioSource& source, int limit = 1000) {
        // Counting starts at 1 and a frame runs before each check, so a source that is already
        // stopped also gives 1. A result of -1 means that it was still playing at the limit.
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (!source.isPlaying()) return n;
        }
        return -1;
    }
};

TEST_F(AudioTest, AClipEndsAfterItsLengthOverThePitchInRealTime) {
    struct Case {
        const char* what;
        float length;
        float pitch;
        float timeScale;
        int expectedFrames;  // sixtieths of a second of real time
    };
    // Expected frames are length / |pitch| * 60: pitch -2 on a one-second clip gives 1 / 2 * 60 =
    // 30. The time scale has no part in it, so half a second at double game time is still 30. An
    // empty clip is over by the first frame.
    const Case cases[] = {
        {"plain", 1.0f, 1.0f, 1.0f, 60},
        {"twice as fast", 1.0f, 2.0f, 1.0f, 30},
        {"half speed", 1.0f, 0.5f, 1.0f, 120},
        {"backwards", 1.0f, -2.0f, 1.0f, 30},
        {"game time stopped", 1.0f, 1.0f, 0.0f, 60},
        {"game time doubled", 0.5f, 1.0f, 2.0f, 30},
        {"empty clip", 0.0f, 1.0f, 1.0f, 1},
    };
    for (const auto& c : cases) {
        RestartEngine();
        Engine().SetTimeScale(c.timeScale);
        AudioSource& s = Source(c.length);
        s.SetPitch(c.pitch);
        s.Play();
        // An empty clip may already count as stopped right after Play(), so either answer is
        // accepted for it.
        EXPECT_TRUE(s.isPlaying() || c.length == 0) << c.what;
        EXPECT_EQ(FramesUntilStopped(s), c.expectedFrames) << c.what;
        // A clip that ran out returns to its start, including one played backwards.
        EXPECT_FLOAT_EQ(s.time(), 0) << c.what;
    }
}

TEST_F(AudioTest, ALoopPlaysOnAndWrapsItsPlace) {
    AudioSource& s = Source(1.0f);
    s.SetLoop(true);
    s.Play();
    Frames(150);
    EXPECT_TRUE(s.isPlaying());
    // 150 frames are 2.5 seconds, which is two full passes of the one-second clip and half of the
    // third.
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
}

TEST_F(AudioTest, LeavingALoopLetsTheCurrentPassFinish) {
    AudioSource& s = Source(1.0f);
    s.SetLoop(true);
    s.Play();
    Frames(150);  // half way through the third pass
    s.SetLoop(false);
    EXPECT_TRUE(s.isPlaying());
    // Half a pass is left, 0.5 * 60 = 30 frames. Measuring the 2.5 seconds already played against
    // the clip's length would stop it at once.
    EXPECT_EQ(FramesUntilStopped(s), 30);
}

TEST_F(AudioTest, APitchChangeAppliesFromThatMomentOn) {
    AudioSource& s = Source(2.0f);
    s.Play();
    Frames(60);  // one second of the two played
    s.SetPitch(2.0f);
    // The second already played must not be counted again at the new pitch, which would put the
    // place at 2. The second that is left then takes half the time, 30 frames.
    EXPECT_NEAR(s.time(), 1.0f, 1e-3f);
    EXPECT_EQ(FramesUntilStopped(s), 30);
}

TEST_F(AudioTest, PausingKeepsThePlaceAndPlayingAgainGoesOnFromIt) {
    AudioSource& s = Source(1.0f);
    s.Play();
    Frames(30);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Longer than the whole clip, so a pause that let time run on would show in the place.
    Frames(100);
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
    s.Play();  // resumes, as UnPause would
    EXPECT_EQ(FramesUntilStopped(s), 30);

    s.Play();
    Frames(30);
    s.Play();  // while playing: from the start again
    EXPECT_FLOAT_EQ(s.time(), 0);
    EXPECT_EQ(FramesUntilStopped(s), 60);

    s.Play();
    Frames(10);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.UnPause();  // a stopped source stays stopped
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, TheGlobalPauseHoldsEverySourceInPlace) {
    AudioSource& a = Source(1.0f);
    AudioSource& b = Source(2.0f);
    a.Play();
    b.Play();
    Frames(30);
    AudioListener::SetPause(true);
    // Five seconds, more than either clip lasts: both would have ended if the pause did not hold
    // them.
    Frames(300);
    // Still playing, not heard, not advanced.
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    EXPECT_FALSE(a.IsAudible());
    EXPECT_NEAR(a.time(), 0.5f, 1e-3f);
    AudioSource& late = Source(1.0f);
    late.Play();  // started during the pause: waits at its beginning
    Frames(10);
    EXPECT_FLOAT_EQ(late.time(), 0);

    AudioListener::SetPause(false);
    EXPECT_TRUE(a.IsAudible());
    // These 30 frames also carry the other two forward by half a second: b from 0.5 to 1.0 and
    // late from 0 to 0.5.
    EXPECT_EQ(FramesUntilStopped(a), 30);
    EXPECT_NEAR(b.time(), 1.0f, 1e-3f);
    EXPECT_NEAR(late.time(), 0.5f, 1e-3f);
}

TEST_F(AudioTest, AudibleNeedsVolumeAndNoMute) {
    AudioSource& s = Source(10.0f);
    s.Play();
    EXPECT_TRUE(s.IsAudible());
    s.SetMute(true);
    EXPECT_FALSE(s.IsAudible());
    EXPECT_TRUE(s.isPlaying());
    // Each cause of silence is undone before the next is set, so every check sees a single cause.
    s.SetMute(false);
    AudioListener::SetVolume(0);
    EXPECT_FALSE(s.IsAudible());
    AudioListener::SetVolume(1);
    s.SetVolume(0);
    EXPECT_FALSE(s.IsAudible());
}

TEST_F(AudioTest, ASourcePlaysOnAwakeEachTimeItIsSwitchedOnAndStopsWhenSwitchedOff) {
    GameObject& go = Engine().CreateObject("Music");
    // Switched off first so that the clip can be set before the source wakes; on an active object
    // it would wake without one.
    go.SetActive(false);
    auto& s = go.AddComponent<AudioSource>();
    s.SetClip(AudioClip("MenuLoop", 10.0f));
    go.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    Frames(60);
    go.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    // The second played before the switch-off is forgotten: waking starts the clip from its
    // beginning.
    EXPECT_FLOAT_EQ(s.time(), 0);

    // Without a clip, waking up plays nothing and says nothing.
    LogCapture log;
    Engine().CreateObject("Silent").AddComponent<AudioSource>();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioTest, PlayIsRefusedWithoutAClipOrOnAnInactiveSource) {
    LogCapture log;
    auto& noClip = Engine().CreateObject("A").AddComponent<AudioSource>();
    noClip.Play();
    EXPECT_FALSE(noClip.isPlaying());
    EXPECT_TRUE(log.Contains("without a clip"));

    AudioSource& off = Source();
    off.gameObject().SetActive(false);
    off.Play();
    EXPECT_FALSE(off.isPlaying());
    EXPECT_TRUE(log.Contains("not active and enabled"));
}

TEST_F(AudioTest, BadSettingsAreClampedOrRefused) {
    LogCapture log;
    AudioSource& s = Source();
    s.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(s.volume(), 1);
    s.SetVolume(NAN);
    EXPECT_FLOAT_EQ(s.volume(), 1);
    s.SetPitch(-7);
    EXPECT_FLOAT_EQ(s.pitch(), -3);
    s.SetPitch(NAN);
    EXPECT_FLOAT_EQ(s.pitch(), -3);
    // Only the two NAN values warn, and they leave the old setting in place. Numbers out of range
    // are clamped silently, 1.5 to 1 and -7 to -3.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    EXPECT_FLOAT_EQ(AudioClip("Bad", -1).length(), 0);
    EXPECT_FLOAT_EQ(AudioClip("Bad", INFINITY).length(), 0);
    // A negative or infinite length becomes 0 with one warning each, which brings the count from 2
    // to 4.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST_F(AudioTest, ChangingTheClipStops) {
    AudioSource& s = Source();
    s.Play();
    s.SetClip(AudioClip("Other", 1.0f));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, ACopyTakesTheSettingsButNotThePlayback) {
    AudioSource& s = Source(3.0f);
    s.SetVolume(0.5f);
    s.SetPitch(1.5f);
    s.SetLoop(true);
    s.Play();
    Frames(10);
    auto& copy = Engine().Instantiate(s);
    EXPECT_EQ(copy.clip(), s.clip());
    EXPECT_FLOAT_EQ(copy.volume(), 0.5f);
    EXPECT_FLOAT_EQ(copy.pitch(), 1.5f);
    EXPECT_TRUE(copy.loop());
    EXPECT_FALSE(copy.isPlaying());
}

TEST_F(AudioTest, ClipRegistryAndGlobalControlsStartCleanWithEveryEngine) {
    AudioClip::Register(AudioClip("Coin", 0.25f));
    // Registering a name again replaces the earlier clip, so Find() gives the length 0.5.
    AudioClip::Register(AudioClip("Coin", 0.5f));
    ASSERT_TRUE(AudioClip::Find("Coin"));
    EXPECT_FLOAT_EQ(AudioClip::Find("Coin")->length(), 0.5f);
    EXPECT_FALSE(AudioClip::Find("Missing"));
    AudioListener::SetPause(true);
    AudioListener::SetVolume(0.2f);

    // The pause and the low volume are left set on purpose, to show that a new engine resets them.
    RestartEngine();
    EXPECT_FALSE(AudioClip::Find("Coin"));
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    AudioSource& s = Source(1.0f);
    s.Play();
    EXPECT_EQ(FramesUntilStopped(s), 60);  // no pause time carried over
}

}  // namespace
