// A conversation as data: nodes walked in list order. An NPC node shows its comments one after
// another; a player node offers its comments as choices, and "choices" names the node each one
// leads to (on an NPC node, "choices" [n] jumps to node n). Advancing past an end node ends the
// conversation. Written inline in a scene or as scenes/dialogue/<name>.json:
//   {"nodes": [{"npc": true, "comments": ["Hi."], "end": false, "extraVariables": {"k": "text"},
//               "actions": [{"component": "CylinderGuy", "op": "ModifyText"}]}]}
// Actions are operations of components on the talking NPC's object, run as their node is entered.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace miasto {

struct DialogueAction {
    std::string component;
    std::string op;
};

struct DialogueNode {
    bool npc = true;
    std::vector<std::string> comments;
    bool end = false;
    std::vector<int> choices;                                         // the next node of each choice
    std::vector<std::pair<std::string, std::string>> extraVariables;  // in the file's key order
    std::vector<DialogueAction> actions;
    int commentIndex = 0;  // the line shown now
    int choiceIndex = 0;   // the player's pick on a player node

    // The current line, or "" when there is none.
    const std::string& line() const;
};

struct Conversation {
    std::string name;  // the file under scenes/dialogue/, or "" when written inline
    std::vector<DialogueNode> nodes;
};

// Throws std::runtime_error naming what is wrong (a choice pointing past the nodes, a comment
// that is not text ...).
Conversation parseConversation(const nlohmann::json& doc);
nlohmann::json conversationJson(const Conversation& c);
// "" when the name is plain (letters, digits, '_' and '-') and the file reads; else the reason.
std::string loadNamedConversation(const std::string& scenesDir, Conversation& c);

}  // namespace miasto
