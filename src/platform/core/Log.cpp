/*
 * One shared state serves every call here: a line is first stored, up to a cap, then handed to a
 * stderr logger unless the console is off, so the console settings never affect what is captured.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace miasto::logging {
namespace {

constexpr size_t kMaxCaptured = 100000;

struct State {
    std::vector<LogLine> lines;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;
    State() {
        logger = spdlog::stderr_color_mt("miasto");
        logger->set_pattern("[%l] %v");
    }
};

State& state() {
    // Built once, on first use; spdlog throws if a second logger is registered under the same
    // name.
    static State s;
    return s;
}

}  // namespace

void write(LogLevel level, const std::string& text) {
    State& s = state();
    // When full, the oldest lines stay and new ones reach only the console until clearCaptured
    // runs.
    if (s.lines.size() < kMaxCaptured) s.lines.push_back({level, text});
    if (!s.console) return;
    switch (level) {
        case LogLevel::Info: s.logger->info(text); break;
        case LogLevel::Warning: s.logger->warn(text); break;
        case LogLevel::Error: s.logger->error(text); break;
    }
}

void info(const std::string& text) { write(LogLevel::Info, text); }
void warning(const std::string& text) { write(LogLevel::Warning, text); }
void error(const std::string& text) { write(LogLevel::Error, text); }
// This is the live list, so a later write or clear can invalidate iterators into it.
const std::vector<LogLine>& captured() { return state().lines; }
void clearCaptured() { state().lines.clear(); }
void setConsoleEnabled(bool enabled) { state().console = enabled; }

void setConsoleLevel(LogLevel minimum) {
    auto lvl = minimum == LogLevel::Info ? spdlog::level::info
        : minimum == LogLevel::Warning   ? spdlog::level::warn
                                         : spdlog::level::err;
    state().logger->set_level(lvl);
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum.
    return "info";
}

}  // namespace miasto::logging
