// How a loot entry is written in a scene: {"Loot": {"template": "coin"}, "amount": 2,
// "weightedChance": 5}. Included by registration files after ReflectionImpl.h.
#pragma once

#include "platform/framework/LootDropsFeedback.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {

// Lets LootEntry be used as a field type by the reflection code, handing each member to the traits
// of its own type.
template <> struct FieldTraits<LootEntry> {
    static std::string name() { return "LootEntry"; }
    static void load(LootEntry& f, const json& v, RefResolver& res) {
        if (!v.is_object()) detail::wrongKind("{\"Loot\": ref, \"amount\": n, \"weightedChance\": n}", v);
        // Resets to the defaults first, so a key left out gives amount 1 or weight 1 rather than
        // the value held before.
        f = LootEntry{};
        if (v.contains("Loot")) FieldTraits<Ref<GameObject>>::load(f.Loot, v["Loot"], res);
        if (v.contains("amount")) FieldTraits<int>::load(f.amount, v["amount"], res);
        if (v.contains("weightedChance")) FieldTraits<int>::load(f.weightedChance, v["weightedChance"], res);
    }
    static void dump(const LootEntry& f, json& out, const RefNamer& namer) {
        json loot;
        FieldTraits<Ref<GameObject>>::dump(f.Loot, loot, namer);
        out = {{"Loot", loot}, {"amount", f.amount}, {"weightedChance", f.weightedChance}};
    }
    static void copy(LootEntry& d, const LootEntry& s, const RefRemap& remap) {
        // The plain assignment comes first because it brings over the source's own Loot reference,
        // which the next line then replaces through the remap.
        d = s;
        FieldTraits<Ref<GameObject>>::copy(d.Loot, s.Loot, remap);
    }
};

}  // namespace miasto
