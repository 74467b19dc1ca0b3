#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/game_object.h"

namespace engine {
namespace {
LogCapture* s_capture = nullptr;

void Print(const LogLine& line) {
    if (line.context.empty())
        std::fprintf(stderr, "[%s] %s\n", Log::LevelName(line.level), line.message.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", Log::LevelName(line.level), line.message.c_str(), line.context.c_str());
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
    LogLine line{level, std::string(message), context ? context->name : std::string()};
    if (!s_capture) {
        Print(line);
        return;
    }
    if (s_capture->_echo) Print(line);
    s_capture->_lines.push_back(std::move(line));
}

void Log::Info(std::string_view m, const GameObject* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const GameObject* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const GameObject* c) { Write(LogLevel::Error, m, c); }

LogCapture::LogCapture(bool echo) : _echo(echo), _outer(s_capture) { s_capture = this; }

LogCapture::~LogCapture() { s_capture = _outer; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : _lines)
        if (l.message.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : _lines)
        if (l.level == level) ++n;
    return n;
}

}  // namespace engine
