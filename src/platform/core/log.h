#pragma once
// Info, warning and error lines, to standard error unless a capture is installed.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string message;
    std::string context;  // name of the scene object the line is about, or empty
};

namespace Log {
void Info(std::string_view message, const GameObject* context = nullptr);
void Warning(std::string_view message, const GameObject* context = nullptr);
void Error(std::string_view message, const GameObject* context = nullptr);
void Write(LogLevel level, std::string_view message, const GameObject* context = nullptr);
const char* LevelName(LogLevel level);
}  // namespace Log

// Collects every line written while it lives, instead of printing it (or as well, with echo).
// Captures nest: the innermost one receives the lines.
//
// Clearing keeps the lines' storage for the lines that follow: a capture cleared every frame
// takes the frame's lines without allocating once warm. Lines() is valid until the next line or
// Clear().
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::span<const LogLine> Lines() const { return {_lines.data(), _count}; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { _count = 0; }

private:
    friend void Log::Write(LogLevel, std::string_view, const GameObject*);
    void Add(LogLevel level, std::string_view message, std::string_view context);

    std::vector<LogLine> _lines;  // the first _count are this capture's lines, the rest spare
    std::size_t _count = 0;
    bool _echo;
    LogCapture* _outer;
};

}  // namespace engine
