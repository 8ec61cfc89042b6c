#include "platform/core/JsonLimits.h"

#include <utility>
#include <vector>

namespace miasto {

using json = nlohmann::json;

bool jsonDeeperThan(const json& value, int maxDepth) {
    std::vector<std::pair<const json*, int>> stack{{&value, 1}};
    while (!stack.empty()) {
        auto [v, depth] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        if (depth > maxDepth) return true;
        for (const json& child : *v)
            if (child.is_structured()) stack.push_back({&child, depth + 1});
    }
    return false;
}

std::optional<json> parseJsonText(const std::string& text, std::string* why) {
    // The parser's callback sees the depth as it reads, so a file nested a million deep is turned
    // away at the first level past the limit rather than built whole.
    bool tooDeep = false;
    auto guard = [&](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            tooDeep = true;
            throw std::length_error("nesting");
        }
        return true;
    };
    try {
        return json::parse(text, guard);
    } catch (const json::exception& e) {
        *why = e.what();
    } catch (const std::length_error&) {
        if (!tooDeep) throw;
        *why = "arrays and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep";
    }
    return std::nullopt;
}

std::string jsonExcerpt(const json& value, std::size_t maxChars) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() <= maxChars) return text;
    return text.substr(0, maxChars) + "...";
}

}  // namespace miasto
