/*
 * Describes the physics components to the reflection and the type registry, and gives constraint
 * flags their own JSON form. Loading accepts a name, a number or a list of these and merges them
 * into one bit mask; dumping goes the other way, preferring a single name and falling back to a
 * list. One name table serves both directions, so any name that dump writes is one that load
 * accepts.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/ReflectionImpl.h"

#include <utility>

namespace miasto {

namespace {
constexpr std::pair<const char*, uint32_t> kConstraintNames[] = {
    {"None", ConstraintsNone},
    {"FreezePositionX", FreezePositionX},
    {"FreezePositionY", FreezePositionY},
    {"FreezePositionZ", FreezePositionZ},
    {"FreezePosition", FreezePosition},
    {"FreezeRotationX", FreezeRotationX},
    {"FreezeRotationY", FreezeRotationY},
    {"FreezeRotationZ", FreezeRotationZ},
    {"FreezeRotation", FreezeRotation},
    {"FreezeAll", FreezeAll},
};

// A string that matches no name falls through to the error, as do fractions, negative numbers and
// numbers with bits outside FreezeAll; 0 passes.
uint32_t constraintBits(const json& v) {
    if (v.is_string())
        for (const auto& [name, bits] : kConstraintNames)
            if (v.get<std::string>() == name) return bits;
    if (v.is_number_integer()) {
        const int64_t n = v.get<int64_t>();
        if (n >= 0 && (uint64_t(n) & ~uint64_t(FreezeAll)) == 0) return uint32_t(n);
    }
    throw FieldError{
        "expected None, FreezePositionX/Y/Z, FreezePosition, FreezeRotationX/Y/Z, FreezeRotation, "
        "FreezeAll, a list of them or their number, got " +
        v.dump()};
}
}  // namespace

template <> struct FieldTraits<ConstraintFlags> {
    static std::string name() { return "RigidbodyConstraints"; }
    static void load(ConstraintFlags& f, const json& v, RefResolver&) {
        // Collected in a local first, so a bad item in a list throws before f is touched. An empty
        // list gives 0.
        uint32_t bits = 0;
        if (v.is_array())
            for (const json& item : v) bits |= constraintBits(item);
        else
            bits = constraintBits(v);
        f.bits = bits;
    }
    static void dump(const ConstraintFlags& f, json& out, const RefNamer&) {
        for (const auto& [name, bits] : kConstraintNames)
            if (bits == f.bits) {
                out = name;
                return;
            }
        // Whole groups first, then single axes: ["FreezePositionY", "FreezeRotation"].
        out = json::array();
        // Holds the bits not yet written. For FreezePositionY with FreezeRotation, the rotation
        // group is complete, so it is pushed and its bits are cleared; the last loop then adds
        // FreezePositionY and does not repeat the three rotation axes.
        uint32_t left = f.bits;
        for (uint32_t group : {uint32_t(FreezePosition), uint32_t(FreezeRotation)})
            if ((left & group) == group) {
                out.push_back(group == FreezePosition ? "FreezePosition" : "FreezeRotation");
                left &= ~group;
            }
        for (const auto& [name, bits] : kConstraintNames)
            if (std::popcount(bits) == 1 && (left & bits)) out.push_back(name);
    }
    static void copy(ConstraintFlags& d, const ConstraintFlags& s, const RefRemap&) { d = s; }
};

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
    r.field(FIELD(mass))
        .field(FIELD(drag))
        .field(FIELD(angularDrag))
        .field(FIELD(useGravity))
        .field(FIELD(isKinematic))
        .field(FIELD(constraints));
}

void registerPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<Rigidbody>("Rigidbody");
    r.add<BoxCollider, Collider>("BoxCollider");
    r.add<SphereCollider, Collider>("SphereCollider");
    r.add<CapsuleCollider, Collider>("CapsuleCollider");
    r.add<MeshCollider, Collider>("MeshCollider");
    r.add<CharacterController, Collider>("CharacterController");
    r.add<WheelCollider>("WheelCollider");
}

}  // namespace miasto
