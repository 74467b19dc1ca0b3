#pragma once
// One headless run of the game, as `threadworks` makes it: the start-up as a phone makes it
// (Main, LoadScene, the level and its menu), the start control tapped after a few menu frames,
// then frames of 1/60 s of game time as fast as they run, with the autopilot playing when asked,
// the checks after every frame when asked, the progress on standard error, the summary on
// standard output and the report file.

#include "runner/options.h"
#include "runner/run_report.h"

namespace Runner {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// Exit status 0 for a clean run; 1 when the run logged an error or a check failed; 2 for a level
// that cannot be played (its loader's message), a data folder that cannot be used or a report
// file that cannot be written.
int Run(const RunOptions& options);

}  // namespace Runner
