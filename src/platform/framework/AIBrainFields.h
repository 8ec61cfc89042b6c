// How a brain's states are read from a scene file, dumped and copied. An action or a condition is
// named like any component reference, {"ref": ID}, taking the first of its kind on that object, or
// {"ref": ID, "component": TYPE} where one object carries several.
#pragma once

#include "platform/framework/AIBrain.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {

namespace detail {
// Resolves one action or condition reference in two steps: the id to an object, then the object to
// a component, either by the type named or as the first T on it. JSON null clears the reference,
// and so does an id whose handle yields no object; an object without a fitting component is an
// error that names it.
template <class T> void loadPart(Ref<T>& f, const json& v, RefResolver& res, const char* kind) {
    if (v.is_null()) {
        f = nullptr;
        return;
    }
    // With two keys the second must be "component", so a misspelled key is rejected rather than
    // ignored. The code below relies on wrongKind() not returning, as it reads "ref" unchecked.
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string() || v.size() > 2 ||
        (v.size() == 2 && !(v.contains("component") && v["component"].is_string())))
        wrongKind("{\"ref\": ID} or {\"ref\": ID, \"component\": TYPE}", v);
    const std::string id = v["ref"].get<std::string>();
    // The cast is unchecked, so res.object() has to give the handle of a GameObject.
    auto* go = static_cast<GameObject*>(HandleTable::instance().get(res.object(id)));
    T* found = nullptr;
    if (go && v.contains("component")) {
        const std::string type = v["component"].get<std::string>();
        const TypeInfo* t = TypeRegistry::instance().find(type);
        if (!t) throw FieldError{"unknown component type '" + type + "'"};
        // isA() matches by the registered type, and the dynamic_cast then makes sure the component
        // is also a T. One that passes the first test but not the second is skipped and the search
        // goes on.
        for (const auto& c : go->components())
            if (c->typeInfo().isA(*t))
                if ((found = dynamic_cast<T*>(c.get()))) break;
        if (!found) throw FieldError{"object '" + id + "' has no " + kind + " of type '" + type + "'"};
    } else if (go) {
        found = go->getComponent<T>();
        if (!found) throw FieldError{std::string("object '") + id + "' has no " + kind};
    }
    f = found;
}
// A missing key reads as an empty string, which for IfTrue and IfFalse means staying in the state;
// a value of another type is an error.
inline std::string stringKey(const json& v, const char* key) {
    if (!v.contains(key)) return {};
    if (!v[key].is_string()) wrongKind((std::string("a string for ") + key).c_str(), v[key]);
    return v[key].get<std::string>();
}
}  // namespace detail

// Has to stand before the traits of AIState, which load, dump and copy vectors of transitions
// through it.
template <> struct FieldTraits<AITransition> {
    static std::string name() { return "AITransition"; }
    static void load(AITransition& f, const json& v, RefResolver& res) {
        if (!v.is_object()) detail::wrongKind("{\"Condition\": ref, \"IfTrue\": STATE, \"IfFalse\": STATE}", v);
        // Unknown keys are errors, since a misspelled "IfTrue" would otherwise read as an empty
        // name and the transition would silently stay.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "Condition" && it.key() != "IfTrue" && it.key() != "IfFalse")
                throw FieldError{"unknown transition key '" + it.key() + "'"};
        // Without this key the reference f already holds is kept, while the two names below are
        // reset to empty.
        if (v.contains("Condition")) detail::loadPart(f.Condition, v["Condition"], res, "AI condition");
        f.IfTrue = detail::stringKey(v, "IfTrue");
        f.IfFalse = detail::stringKey(v, "IfFalse");
    }
    static void dump(const AITransition& f, json& out, const RefNamer& namer) {
        json c;
        FieldTraits<Ref<AICondition>>::dump(f.Condition, c, namer);
        out = {{"Condition", c}, {"IfTrue", f.IfTrue}, {"IfFalse", f.IfFalse}};
    }
    static void copy(AITransition& d, const AITransition& s, const RefRemap& remap) {
        // The handle goes through the remap instead of being assigned, so the copy refers to
        // whichever component the remap gives for the source's. The state names need no such step,
        // as the brain looks states up by name in its own list.
        d.Condition.setHandle(remap.component(s.Condition.handle()));
        d.IfTrue = s.IfTrue;
        d.IfFalse = s.IfFalse;
    }
};

template <> struct FieldTraits<AIState> {
    static std::string name() { return "AIState"; }
    static void load(AIState& f, const json& v, RefResolver& res) {
        if (!v.is_object()) detail::wrongKind("{\"Name\": ..., \"Actions\": [...], \"Transitions\": [...]}", v);
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "Name" && it.key() != "Actions" && it.key() != "Transitions")
                throw FieldError{"unknown state key '" + it.key() + "'"};
        f.Name = detail::stringKey(v, "Name");
        // Actions are appended below, so the old list must go first, or loading over a filled
        // state would add to it.
        f.Actions.clear();
        if (v.contains("Actions")) {
            if (!v["Actions"].is_array()) detail::wrongKind("a list of actions", v["Actions"]);
            for (const json& a : v["Actions"]) {
                Ref<AIAction> r;
                detail::loadPart(r, a, res, "AI action");
                // A null entry is kept as an empty reference; the brain skips those when it runs
                // the state.
                f.Actions.push_back(r);
            }
        }
        // The vector's own traits read the list; a missing key empties it, as it does for Actions.
        if (v.contains("Transitions"))
            FieldTraits<std::vector<AITransition>>::load(f.Transitions, v["Transitions"], res);
        else
            f.Transitions.clear();
    }
    static void dump(const AIState& f, json& out, const RefNamer& namer) {
        json actions, transitions;
        FieldTraits<std::vector<Ref<AIAction>>>::dump(f.Actions, actions, namer);
        FieldTraits<std::vector<AITransition>>::dump(f.Transitions, transitions, namer);
        out = {{"Name", f.Name}, {"Actions", actions}, {"Transitions", transitions}};
    }
    static void copy(AIState& d, const AIState& s, const RefRemap& remap) {
        d.Name = s.Name;
        // Gives both lists the same length before the indexed loop, dropping surplus actions the
        // destination held.
        d.Actions.resize(s.Actions.size());
        for (size_t i = 0; i < s.Actions.size(); ++i) d.Actions[i].setHandle(remap.component(s.Actions[i].handle()));
        FieldTraits<std::vector<AITransition>>::copy(d.Transitions, s.Transitions, remap);
    }
};

// Sits after the traits above because registering States needs them, and a specialisation must be
// declared before its first use. It is inline so that several source files can include this
// header.
inline void AIBrain::reflect(Reflector<AIBrain>& r) {
    r.field(FIELD(States))
        .field(FIELD(BrainActive))
        .field(FIELD(Target))
        .field(FIELD(TimeInThisState))
        .field(FIELD(CurrentStateName))
        .field(FIELD(_lastKnownTargetPosition))
        .field(FIELD(ResetBrainOnEnable))
        .op(OP(ResetBrain))
        .op(OP(TransitionToState));
}

}  // namespace miasto
