// The game's log: plain, warning and error lines go to the console through spdlog and are kept
// in memory so the headless dump can show them.
#pragma once

#include <string>
#include <vector>

namespace miasto {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace logging {
void info(const std::string& text);
void warning(const std::string& text);
void error(const std::string& text);
void write(LogLevel level, const std::string& text);
// Lines kept since the last clear (the dump's "log"); capped so a chatty run cannot grow forever.
const std::vector<LogLine>& captured();
void clearCaptured();
void setConsoleLevel(LogLevel minimum);
void setConsoleEnabled(bool enabled);
const char* levelName(LogLevel level);
}  // namespace logging

}  // namespace miasto
