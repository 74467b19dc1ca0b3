// The threadworks-desktop program as a person runs it: the screenshot command without a display,
// and one clear message for each bad argument.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine_fixture.h"
#include "platform/core/files.h"

namespace {

// Starts the desktop program through the shell with the display variables removed, and checks what
// a caller would see: exit status, standard output and standard error. Desktop sends both streams
// to files in the test's temporary folder, then reads them back into an Outcome. The tests cover a
// screenshot run, refused arguments and the help text. The folder has to outlive each run, since
// the captured output is kept there.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the program with `arguments` and no display at all.
Outcome Desktop(const testing_support::TempFolder& folder, const std::string& arguments) {
    const std::string out = folder.path() + "/out.txt", err = folder.path() + "/err.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " THREADWORKS_DESKTOP " " +
                                arguments + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it is unpacked here. Anything but a
    // normal exit becomes -1, which matches no status the tests expect.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, engine::Files::ReadAllText(out).value_or(""),
            engine::Files::ReadAllText(err).value_or("")};
}

TEST(DesktopCommand, AScreenshotRunNeedsNoDisplayAndWritesTheLastFrame) {
    testing_support::TempFolder folder;
    const std::string shot = folder.path() + "/menu.png";
    const Outcome run = Desktop(folder, "--data " + folder.path() + "/data --screenshot " + shot + " --frames 40");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("wrote " + shot), std::string::npos);
    int width = 0, height = 0, channels = 0;
    // Asking for 3 channels fixes the buffer at three bytes a pixel whatever the file holds; the
    // index below relies on it.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // The menu's start button: 300 x 90 window pixels, centred 250 below the middle.
    const unsigned char* face = pixels + (730 * width + 140) * 3;
    // With the window's middle at (270, 480), the button spans x 120 to 420 and y 685 to 775. The
    // sample at (140, 730) is 20 pixels inside its left edge, and a smallest channel above 240
    // means nearly white.
    EXPECT_GT(std::min({face[0], face[1], face[2]}), 240);
    stbi_image_free(pixels);
}

TEST(DesktopCommand, ABadArgumentIsRefusedWithOneMessageNamingIt) {
    struct Case {
        const char* arguments;
        const char* named;
    };
    const Case cases[] = {
        {"--level Nowhere", "no built-in level 'Nowhere'"},
        {"--level some/level.json", "some/level.json"},
        {"--frames 0", "--frames"},
        {"--screenshot shot.jpg", "shot.jpg"},
        {"--seed minus", "--seed"},
        {"--colour red", "--colour"},
    };
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        const Outcome run = Desktop(folder, c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.arguments << ": " << run.err;
    }
    const Outcome window = Desktop(folder, "--data " + folder.path() + "/data");
    EXPECT_EQ(window.status, 2);
    EXPECT_NE(window.err.find("no display"), std::string::npos) << window.err;
    // The earlier runs in this folder sent their output to out.txt, so the data path names an
    // existing file.
    const Outcome file = Desktop(folder, "--data " + folder.path() + "/out.txt --screenshot x.png");
    EXPECT_EQ(file.status, 2);
    EXPECT_NE(file.err.find("is a file, not a folder"), std::string::npos) << file.err;
}

TEST(DesktopCommand, HelpListsTheRunnersOptionsAndTheWindowsOwn) {
    testing_support::TempFolder folder;
    const Outcome run = Desktop(folder, "--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--data", "--level", "--seed", "--autopilot", "--screenshot", "--frames", "--width"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
