/*
 * Sends each message to stderr, to the innermost live LogCapture, or to both when that capture
 * echoes. Captures form a stack through _outer: constructing one puts it on top, and destroying it
 * restores the one before. An outer capture therefore misses what is logged while an inner one
 * lives.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/game_object.h"

namespace engine {
namespace {
LogCapture* s_capture = nullptr;

void Print(LogLevel level, std::string_view message, std::string_view context) {
    // A string_view need not end in a zero byte, so its length is passed to %.*s, which takes an
    // int.
    const int length = static_cast<int>(message.size());
    if (context.empty())
        std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), length, message.data());
    else
        std::fprintf(stderr, "[%s] %.*s (%.*s)\n", Log::LevelName(level), length, message.data(),
                     static_cast<int>(context.size()), context.data());
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message, const GameObject* context) {
    const std::string_view name = context ? std::string_view(context->name) : std::string_view();
    if (!s_capture || s_capture->_echo) Print(level, message, name);
    if (s_capture) s_capture->Add(level, message, name);
}

void Log::Info(std::string_view m, const GameObject* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const GameObject* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const GameObject* c) { Write(LogLevel::Error, m, c); }

LogCapture::LogCapture(bool echo) : _echo(echo), _outer(s_capture) { s_capture = this; }

// Captures must end in the reverse order of their creation, as scoped locals do; otherwise
// s_capture could be set back to one already destroyed.
LogCapture::~LogCapture() { s_capture = _outer; }

void LogCapture::Add(LogLevel level, std::string_view message, std::string_view context) {
    // _lines grows only when no slot past _count is left; otherwise an existing entry is
    // overwritten.
    if (_count == _lines.size()) _lines.emplace_back();
    LogLine& line = _lines[_count++];
    line.level = level;
    line.message.assign(message);
    line.context.assign(context);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a message holding the text twice adds one, and empty text matches
// every message.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const LogLine& l : Lines())
        if (l.message.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const LogLine& l : Lines())
        if (l.level == level) ++n;
    return n;
}

}  // namespace engine
