#pragma once
// The size of the screen the game draws on, in pixels. Headless runs have no display, so the size
// is a setting: 1080 x 1920 (a portrait phone) unless a front end or a test sets another. Every
// new engine starts from that default, so set the size after creating the engine.

namespace engine {

namespace Screen {
inline constexpr int kDefaultWidth = 1080;
inline constexpr int kDefaultHeight = 1920;

int width();
int height();
// Both at least 1; a smaller value is refused with a warning and the size stays as it was.
void SetResolution(int width, int height);
}  // namespace Screen

}  // namespace engine
