/*
 * Shows how far a run has got, as a bar or as log lines depending on whether standard error is a
 * terminal, which is asked once at construction.
 */
#include "runner/progress.h"

#include <unistd.h>

#include <algorithm>

namespace Runner {

namespace {
constexpr int kBarWidth = 30;
constexpr double kRedrawSeconds = 0.5;  // game seconds between two redraws on a terminal
}  // namespace

// The floor on the total keeps the divisions in Draw defined for a total of 0.
Progress::Progress(double totalSeconds, bool shown)
    : _total(std::max(totalSeconds, 1e-9)), _shown(shown), _terminal(::isatty(STDERR_FILENO) == 1) {}

void Progress::Draw(double done, double speed) {
    const double share = std::clamp(done / _total, 0.0, 1.0);
    if (_terminal) {
        // Adding 0.5 rounds to the nearest cell: a share of 0.25 gives 7.5 + 0.5, so 8 of the 30
        // are filled.
        const int filled = static_cast<int>(share * kBarWidth + 0.5);
        char bar[kBarWidth + 1];
        for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
        bar[kBarWidth] = '\0';
        std::fprintf(stderr, "\r\033[K[%s] %.0f of %.0f game seconds, %.1fx", bar, done, _total, speed);
        _drawn = true;
    } else {
        std::fprintf(stderr, "%3.0f%%: %.0f of %.0f game seconds, %.1fx\n", share * 100, done, _total, speed);
    }
    std::fflush(stderr);
}

void Progress::Update(double done, double speed) {
    if (!_shown) return;
    if (_terminal) {
        if (done - _drawnAt < kRedrawSeconds) return;
        _drawnAt = done;
        Draw(done, speed);
        return;
    }
    // With a total of 60 the first line comes at 6 s. A jump straight to 20 s moves the next step
    // to 4 and prints one line, not three.
    if (_nextTenth > 10 || done < _total * _nextTenth / 10.0 - 1e-9) return;
    while (_nextTenth <= 10 && done >= _total * _nextTenth / 10.0 - 1e-9) ++_nextTenth;
    Draw(done, speed);
}

void Progress::Interrupt() {
    if (!_shown || !_terminal || !_drawn) return;
    std::fprintf(stderr, "\r\033[K");
    _drawn = false;
    // Being a full second behind 0, this makes the next Update redraw at once.
    _drawnAt = -1;
}

void Progress::Finish(double done, double speed) {
    if (!_shown) return;
    if (_terminal) {
        Draw(done, speed);
        std::fprintf(stderr, "\n");
    } else {
        Update(done, speed);
    }
}

}  // namespace Runner
