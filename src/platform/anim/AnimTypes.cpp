/*
 * Defines how animator parameters are read, dumped and copied, and registers the animation
 * components. The FieldTraits specialization stands before Animator::reflect(), which reaches it
 * through the parameters field; a specialization must be declared before the first use that would
 * instantiate it.
 */
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/anim/BoolSlide.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {

// Written as {"Door_Open": true, "Speed": 2.5}; dumped with the trigger counts beside the values.
template <> struct FieldTraits<AnimatorParameters> {
    static std::string name() { return "AnimatorParameters"; }
    // Merges into the existing map: names absent from the object keep their values, and trigger
    // counts are left alone.
    static void load(AnimatorParameters& f, const json& v, RefResolver&) {
        if (!v.is_object()) detail::wrongKind("an object of parameter names and values", v);
        for (auto& [k, e] : v.items()) {
            if (e.is_boolean())
                f.values[k] = e.get<bool>() ? 1.0f : 0.0f;
            else if (e.is_number())
                f.values[k] = e.get<float>();
            else
                detail::wrongKind("true, false or a number", e);
        }
    }
    static void dump(const AnimatorParameters& f, json& out, const RefNamer&) {
        out = json::object();
        for (auto& [k, v] : f.values) out[k] = v;
        // The suffix keeps a count apart from its value: OpenChest set twice gives "OpenChest" 1
        // and "OpenChest#triggered" 2.
        for (auto& [k, n] : f.triggerCounts) out[k + "#triggered"] = n;
    }
    // Both maps hold plain strings and numbers, so assignment is enough and the reference remap
    // goes unused.
    static void copy(AnimatorParameters& d, const AnimatorParameters& s, const RefRemap&) { d = s; }
};

void Animator::reflect(Reflector<Animator>& r) {
    r.field(FIELD(controller)).field(FIELD(speed)).field(FIELD(parameters));
}

void registerAnimTypes() {
    TypeRegistry::instance().add<Animator>("Animator");
    TypeRegistry::instance().add<BoolSlide>("BoolSlide");
    TypeRegistry::instance().add<AnimatorPose>("AnimatorPose");
}

}  // namespace miasto
