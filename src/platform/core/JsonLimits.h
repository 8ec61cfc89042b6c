// Guards for JSON that comes from outside (scene files, scripts, the bindings file): a nesting limit
// checked without recursion, so no file can run a recursive reader off the stack, a parse that turns
// every library exception into one message, and a short excerpt of a value for error messages.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace miasto {

// Arrays and objects may nest this deep in any file the game reads; real files stay far below.
constexpr int kMaxJsonDepth = 200;

// True when arrays and objects in the value nest deeper than maxDepth (the value itself is level 1).
bool jsonDeeperThan(const nlohmann::json& value, int maxDepth = kMaxJsonDepth);

// Parses text; on any failure (syntax, a number out of range, nesting past kMaxJsonDepth) returns
// nothing and says why in *why.
std::optional<nlohmann::json> parseJsonText(const std::string& text, std::string* why);

// The value as compact JSON, cut to about maxChars with "..." so a huge value cannot flood a message.
std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 80);

}  // namespace miasto
