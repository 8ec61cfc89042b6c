// How a conversation is written in a scene field: inline as {"nodes": [...]}, or by the name of
// a file under scenes/dialogue/. The dump shows the nodes as they stand, lines changed at run
// time included. Included by the registration file, beside ReflectionImpl.h.
#pragma once

#include "platform/framework/dialogue/Conversation.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {

template <> struct FieldTraits<Conversation> {
    static std::string name() { return "conversation"; }
    static void load(Conversation& f, const json& v, RefResolver&) {
        if (v.is_string()) {
            f = Conversation{};
            f.name = v.get<std::string>();
            return;
        }
        if (!v.is_object()) detail::wrongKind("a conversation {\"nodes\": [...]} or the name of one", v);
        try {
            f = parseConversation(v);
        } catch (const std::runtime_error& e) {
            throw FieldError{e.what()};
        }
    }
    static void dump(const Conversation& f, json& out, const RefNamer&) { out = conversationJson(f); }
    static void copy(Conversation& d, const Conversation& s, const RefRemap&) { d = s; }
};

}  // namespace miasto
