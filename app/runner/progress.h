#pragma once
// The progress of a run on standard error: game seconds done of the total and the speed. On a
// terminal one bar redrawn in place; otherwise (a log file, a pipe) one line every 10 %.

#include <cstdio>

namespace Runner {

class Progress {
public:
    Progress(double totalSeconds, bool shown);
    // `done` game seconds so far, at `speed` game seconds per wall second.
    void Update(double done, double speed);
    // Makes room for a line of other output (a log line) on a terminal.
    void Interrupt();
    // The bar's last state, then a new line.
    void Finish(double done, double speed);

private:
    void Draw(double done, double speed);

    double _total;
    bool _shown;
    bool _terminal;
    bool _drawn = false;
    int _nextTenth = 1;    // the next 10 % step to print when not on a terminal
    double _drawnAt = -1;  // game seconds at the last redraw
};

}  // namespace Runner
