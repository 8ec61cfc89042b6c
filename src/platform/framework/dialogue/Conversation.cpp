/*
 * Turns conversation JSON into node lists and back, refusing malformed input instead of repairing
 * it. parseConversation throws at the first problem, and loadNamedConversation turns that
 * exception, or a file that cannot be opened, into a returned text. conversationJson writes the
 * keys the parser accepts, so a key added to one must be added to the other. The walking positions
 * commentIndex and choiceIndex stay out of the JSON.
 */
#include "platform/framework/dialogue/Conversation.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace miasto {

using json = nlohmann::json;

const std::string& DialogueNode::line() const {
    // The result is a reference, so the fallback text has to outlive the call.
    static const std::string none;
    // With two comments, indexes 0 and 1 give a line, while -1 and 2 give the empty text.
    return commentIndex >= 0 && size_t(commentIndex) < comments.size() ? comments[size_t(commentIndex)] : none;
}

namespace {
// Node numbers in messages count from 0, the same numbering that choices use.
[[noreturn]] void bad(size_t node, const std::string& what) {
    throw std::runtime_error("node " + std::to_string(node) + ": " + what);
}
}  // namespace

Conversation parseConversation(const json& doc) {
    Conversation c;
    if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array())
        throw std::runtime_error("a conversation is {\"nodes\": [...]}");
    for (auto& [k, v] : doc.items())
        if (k != "nodes" && k != "name") throw std::runtime_error("unknown key '" + k + "'");
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) throw std::runtime_error("'name' must be text");
        c.name = doc["name"].get<std::string>();
    }
    const json& nodes = doc["nodes"];
    for (size_t i = 0; i < nodes.size(); ++i) {
        const json& n = nodes[i];
        if (!n.is_object()) bad(i, "must be an object");
        DialogueNode node;
        for (auto& [k, v] : n.items()) {
            if (k == "npc" || k == "end") {
                if (!v.is_boolean()) bad(i, "'" + k + "' must be true or false");
                (k == "npc" ? node.npc : node.end) = v.get<bool>();
            } else if (k == "comments") {
                if (!v.is_array()) bad(i, "'comments' must be a list of texts");
                for (const json& t : v) {
                    if (!t.is_string()) bad(i, "'comments' must be a list of texts");
                    node.comments.push_back(t.get<std::string>());
                }
            } else if (k == "choices") {
                if (!v.is_array()) bad(i, "'choices' must be a list of node numbers");
                for (const json& t : v) {
                    // The bound is the size of the whole JSON array, not of the nodes read so far,
                    // so a choice may point forward or at its own node. With 3 nodes, 0 to 2 pass,
                    // while 3, -1 and 1.0 are rejected.
                    if (!t.is_number_integer() || t.get<int64_t>() < 0 || t.get<int64_t>() >= int64_t(nodes.size()))
                        bad(i, "'choices' must name nodes of this conversation, got " + t.dump());
                    node.choices.push_back(t.get<int>());
                }
            } else if (k == "extraVariables") {
                if (!v.is_object()) bad(i, "'extraVariables' must map names to texts");
                for (auto& [vk, vv] : v.items()) {
                    if (!vv.is_string()) bad(i, "extra variable '" + vk + "' must be text");
                    node.extraVariables.emplace_back(vk, vv.get<std::string>());
                }
            } else if (k == "actions") {
                if (!v.is_array()) bad(i, "'actions' must be a list");
                for (const json& a : v) {
                    // Just the shape is checked here; the component and operation are looked up
                    // when DialogueSystem enters the node.
                    if (!a.is_object() || !a.contains("component") || !a.contains("op") ||
                        !a["component"].is_string() || !a["op"].is_string())
                        bad(i, "an action is {\"component\": TYPE, \"op\": OPERATION}");
                    node.actions.push_back({a["component"].get<std::string>(), a["op"].get<std::string>()});
                }
            } else {
                bad(i, "unknown key '" + k + "'");
            }
        }
        c.nodes.push_back(std::move(node));
    }
    return c;
}

json conversationJson(const Conversation& c) {
    json out = json::object();
    if (!c.name.empty()) out["name"] = c.name;
    // Set even for a conversation without nodes, because the parser demands the array.
    out["nodes"] = json::array();
    for (const DialogueNode& n : c.nodes) {
        json j = {{"npc", n.npc}, {"comments", n.comments}, {"end", n.end}};
        // Optional parts are left out when empty; the parser then leaves the same empty lists.
        if (!n.choices.empty()) j["choices"] = n.choices;
        if (!n.extraVariables.empty()) {
            j["extraVariables"] = json::object();
            for (auto& [k, v] : n.extraVariables) j["extraVariables"][k] = v;
        }
        if (!n.actions.empty()) {
            j["actions"] = json::array();
            for (const DialogueAction& a : n.actions)
                j["actions"].push_back({{"component", a.component}, {"op", a.op}});
        }
        out["nodes"].push_back(std::move(j));
    }
    return out;
}

std::string loadNamedConversation(const std::string& scenesDir, Conversation& c) {
    if (c.name.empty()) return "no name";
    // The name becomes part of a path, so '/' and '.' are refused and the file is looked up
    // directly in the dialogue folder. The cast keeps isalnum's argument in range where char is
    // signed.
    for (char ch : c.name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-')
            return "'" + c.name + "' is not a plain name";
    std::filesystem::path file = std::filesystem::path(scenesDir) / "dialogue" / (c.name + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return "dialogue/" + c.name + ".json cannot be read";
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        // Parsing into a local leaves c untouched when the text is refused.
        Conversation loaded = parseConversation(json::parse(text));
        // The requested name wins over a name key inside the file, so a later dump still shows the
        // name that was asked for.
        loaded.name = c.name;
        c = std::move(loaded);
    } catch (const std::exception& e) {
        return "dialogue/" + c.name + ".json: " + e.what();
    }
    return "";
}

}  // namespace miasto
