// Definitions behind Reflection.h: how each kind of field value is read from a scene file, written
// to a dump and copied into a copy of its object. Included only by the files that register types.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/JsonLimits.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/DomJson.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/OpBinding.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/TypeRegistry.h"

namespace miasto {

using json = nlohmann::json;

// One specialisation per kind of field value. Reflector::field wraps its load, dump and copy, plus
// loadDom where the kind has one, in the type-erased FieldInfo. The primary template stays
// undefined, so registering a member of an unsupported type fails to compile instead of dropping
// the field silently.
template <class T, class = void> struct FieldTraits;

namespace detail {
// Takes the expectation as a phrase that fits after "expected", and quotes the refused value, so
// the message can be understood without opening the scene file.
[[noreturn]] inline void wrongKind(const char* expected, const json& v) {
    throw FieldError{std::string("expected ") + expected + ", got " + jsonExcerpt(v)};
}
// The shortest decimal that reads back as the same float, so 0.1f dumps as 0.1.
inline double cleanFloat(float f) {
    // JSON has no infinity or NaN, so a non-finite component becomes 0 here. FieldTraits<float>
    // tests for this before calling and writes null instead.
    if (!std::isfinite(f)) return 0;
    char buf[32];
    // to_chars writes no terminating zero, so the text is cut at res.ptr before strtod reads it.
    // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives
    // the double that prints as 0.1.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}
// Angles in [0, 360): a hair below 360 reads as 0.
inline double cleanAngle(float a) {
    double d = cleanFloat(a);
    // Rounding can leave a zero angle just under a full turn. 359.99997 is above the limit of
    // 359.9999 and becomes 0, while 359.9998 is kept.
    return d > 360.0 - 1e-4 ? 0.0 : d;
}
// Whole numbers pass as well, so a scene may write 1 for 1.0.
inline float number(const json& v) {
    if (!v.is_number()) wrongKind("a number", v);
    return v.get<float>();
}
// N is the capacity of out, and the upper size check keeps the loop inside it. A list between
// minCount and N long fills only its own entries, so the caller must preset out with the defaults
// for the rest.
template <size_t N> void floats(const json& v, float* out, size_t minCount, const char* what) {
    if (!v.is_array() || v.size() < minCount || v.size() > N) wrongKind(what, v);
    for (size_t i = 0; i < v.size(); ++i) out[i] = number(v[i]);
}
// The fast reading of a scene file gives up on a value the general one would refuse or word an error
// about; the loader then reads the file the general way, which words the message.
[[noreturn]] inline void notPlain() { throw FieldError{"read the general way"}; }
// Twin of the general number() for the fast path. Being an overload, it lets floats() and the
// float traits call the same name for either kind of document.
inline float number(const dom::Element& v) {
    if (!dom::isNumber(v)) notPlain();
    return dom::toFloat(v);
}
// Same length rules as the general floats(), but without the wording argument, since a failure
// here only sends the loader to the general path.
template <size_t N> void floats(const dom::Element& v, float* out, size_t minCount) {
    simdjson::dom::array a;
    // get() returns an error code that is non-zero when the value is not a list, so the test stops
    // there and size() is asked only of a list that was really obtained.
    if (v.get_array().get(a) || a.size() < minCount || a.size() > N) notPlain();
    size_t i = 0;
    for (dom::Element e : a) out[i++] = number(e);
}
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

namespace detail {
// True when FieldTraits<T> has a loadDom that can be called with these arguments. LayerMask and
// OpBinding have none, so for them this is false and loadFromDom converts the value first.
template <class T, class = void> struct HasLoadDom : std::false_type {};
template <class T>
struct HasLoadDom<T,
                  std::void_t<decltype(FieldTraits<T>::loadDom(std::declval<T&>(), std::declval<const dom::Element&>(),
                                                               std::declval<RefResolver&>()))>> : std::true_type {};
// A kind of value with no reading of its own from the document goes through a general value.
template <class T> void loadFromDom(T& f, const dom::Element& v, RefResolver& res) {
    // This has to be if constexpr: with a plain if, the call to a loadDom that does not exist
    // would still be compiled.
    if constexpr (HasLoadDom<T>::value)
        FieldTraits<T>::loadDom(f, v, res);
    else
        FieldTraits<T>::load(f, domToJson(v), res);
}
}  // namespace detail

// Strict on purpose of the format: 0, 1 and "true" are refused, only the JSON literals pass.
template <> struct FieldTraits<bool> {
    static std::string name() { return "bool"; }
    static void load(bool& f, const json& v, RefResolver&) {
        if (!v.is_boolean()) detail::wrongKind("true or false", v);
        f = v.get<bool>();
    }
    static void loadDom(bool& f, const dom::Element& v, RefResolver&) {
        if (v.type() != dom::Type::BOOL) detail::notPlain();
        // value_unsafe skips simdjson's own type check, which is sound only because the type was
        // compared on the line before. The int and enum readers rely on the same order.
        f = v.get_bool().value_unsafe();
    }
    static void dump(const bool& f, json& out, const RefNamer&) { out = f; }
    static void copy(bool& d, const bool& s, const RefRemap&) { d = s; }
};

// Accepts whole numbers in either spelling, so 3 and 3.0 both load as 3 while 3.5 is refused. The
// field is assigned only after the range test, so a refused value leaves it as it was.
template <> struct FieldTraits<int> {
    static std::string name() { return "int"; }
    static void load(int& f, const json& v, RefResolver&) {
        if (v.is_number_integer()) {
            auto x = v.get<int64_t>();
            if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
                detail::wrongKind("a 32-bit whole number", v);
            f = static_cast<int>(x);
            return;
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
            // The range test must come before the cast, because converting an out-of-range double
            // to int is undefined. 2147483647.0 passes and 2147483648.0 does not.
            if (std::floor(d) == d && std::fabs(d) < 2147483648.0) {
                f = static_cast<int>(d);
                return;
            }
        }
        detail::wrongKind("a whole number", v);
    }
    // Has to accept the same values with the same results as load(), or a scene would read
    // differently depending on which path handled it. Anything doubtful, such as a number simdjson
    // types as UINT64, is left to the general path.
    static void loadDom(int& f, const dom::Element& v, RefResolver&) {
        if (v.type() == dom::Type::INT64) {
            int64_t x = v.get_int64().value_unsafe();
            if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) detail::notPlain();
            f = static_cast<int>(x);
            return;
        }
        if (v.type() == dom::Type::DOUBLE) {
            double d = v.get_double().value_unsafe();
            if (std::floor(d) == d && std::fabs(d) < 2147483648.0) {
                f = static_cast<int>(d);
                return;
            }
        }
        detail::notPlain();
    }
    static void dump(const int& f, json& out, const RefNamer&) { out = f; }
    static void copy(int& d, const int& s, const RefRemap&) { d = s; }
};

template <> struct FieldTraits<float> {
    static std::string name() { return "float"; }
    static void load(float& f, const json& v, RefResolver&) { f = detail::number(v); }
    static void loadDom(float& f, const dom::Element& v, RefResolver&) { f = detail::number(v); }
    static void dump(const float& f, json& out, const RefNamer&) {
        // A lone float shows a non-finite value as null, which keeps it distinct from a real 0 in
        // the dump.
        out = std::isfinite(f) ? json(detail::cleanFloat(f)) : json(nullptr);
    }
    static void copy(float& d, const float& s, const RefRemap&) { d = s; }
};

template <> struct FieldTraits<std::string> {
    static std::string name() { return "string"; }
    static void load(std::string& f, const json& v, RefResolver&) {
        if (!v.is_string()) detail::wrongKind("a string", v);
        f = v.get<std::string>();
    }
    static void loadDom(std::string& f, const dom::Element& v, RefResolver&) {
        if (v.type() != dom::Type::STRING) detail::notPlain();
        f = dom::str(v);
    }
    static void dump(const std::string& f, json& out, const RefNamer&) { out = f; }
    static void copy(std::string& d, const std::string& s, const RefRemap&) { d = s; }
};

// Both coordinates are required. As in the other vector kinds, the numbers go into a local array
// first, so a bad second entry cannot leave the field half changed.
template <> struct FieldTraits<Vec2> {
    static std::string name() { return "Vec2"; }
    static void load(Vec2& f, const json& v, RefResolver&) {
        float a[2] = {0, 0};
        detail::floats<2>(v, a, 2, "[x, y]");
        f = {a[0], a[1]};
    }
    static void loadDom(Vec2& f, const dom::Element& v, RefResolver&) {
        float a[2] = {0, 0};
        detail::floats<2>(v, a, 2);
        f = {a[0], a[1]};
    }
    static void dump(const Vec2& f, json& out, const RefNamer&) {
        // nlohmann turns a braced list of plain numbers into a JSON array, which is the form
        // load() expects back.
        out = {detail::cleanFloat(f.x), detail::cleanFloat(f.y)};
    }
    static void copy(Vec2& d, const Vec2& s, const RefRemap&) { d = s; }
};

template <> struct FieldTraits<Vec3> {
    static std::string name() { return "Vec3"; }
    static void load(Vec3& f, const json& v, RefResolver&) {
        float a[3] = {0, 0, 0};
        detail::floats<3>(v, a, 3, "[x, y, z]");
        f = {a[0], a[1], a[2]};
    }
    static void loadDom(Vec3& f, const dom::Element& v, RefResolver&) {
        float a[3] = {0, 0, 0};
        detail::floats<3>(v, a, 3);
        f = {a[0], a[1], a[2]};
    }
    static void dump(const Vec3& f, json& out, const RefNamer&) {
        out = {detail::cleanFloat(f.x), detail::cleanFloat(f.y), detail::cleanFloat(f.z)};
    }
    static void copy(Vec3& d, const Vec3& s, const RefRemap&) { d = s; }
};

template <> struct FieldTraits<Vec4> {
    static std::string name() { return "Vec4"; }
    static void load(Vec4& f, const json& v, RefResolver&) {
        float a[4] = {0, 0, 0, 0};
        detail::floats<4>(v, a, 4, "[x, y, z, w]");
        f = {a[0], a[1], a[2], a[3]};
    }
    static void loadDom(Vec4& f, const dom::Element& v, RefResolver&) {
        float a[4] = {0, 0, 0, 0};
        detail::floats<4>(v, a, 4);
        f = {a[0], a[1], a[2], a[3]};
    }
    static void dump(const Vec4& f, json& out, const RefNamer&) {
        out = {detail::cleanFloat(f.x), detail::cleanFloat(f.y), detail::cleanFloat(f.z), detail::cleanFloat(f.w)};
    }
    static void copy(Vec4& d, const Vec4& s, const RefRemap&) { d = s; }
};

// Alpha may be left out: the local array starts at 1 and the minimum count is 3, so [1, 0, 0]
// loads as opaque red (1, 0, 0, 1).
template <> struct FieldTraits<Color> {
    static std::string name() { return "Color"; }
    static void load(Color& f, const json& v, RefResolver&) {
        float a[4] = {1, 1, 1, 1};
        detail::floats<4>(v, a, 3, "[r, g, b] or [r, g, b, a]");
        f = {a[0], a[1], a[2], a[3]};
    }
    static void loadDom(Color& f, const dom::Element& v, RefResolver&) {
        float a[4] = {1, 1, 1, 1};
        detail::floats<4>(v, a, 3);
        f = {a[0], a[1], a[2], a[3]};
    }
    static void dump(const Color& f, json& out, const RefNamer&) {
        out = {detail::cleanFloat(f.r), detail::cleanFloat(f.g), detail::cleanFloat(f.b), detail::cleanFloat(f.a)};
    }
    static void copy(Color& d, const Color& s, const RefRemap&) { d = s; }
};

// Rotations are written as Euler degrees.
template <> struct FieldTraits<Quat> {
    static std::string name() { return "Rotation"; }
    static void load(Quat& f, const json& v, RefResolver&) {
        float a[3] = {0, 0, 0};
        detail::floats<3>(v, a, 3, "Euler degrees [x, y, z]");
        // Only the quaternion is stored, not the angles as written. A scene value of 370 degrees
        // therefore describes the same rotation as 10, and a dump need not repeat the original
        // numbers.
        f = Quat::euler(a[0], a[1], a[2]);
    }
    static void loadDom(Quat& f, const dom::Element& v, RefResolver&) {
        float a[3] = {0, 0, 0};
        detail::floats<3>(v, a, 3);
        f = Quat::euler(a[0], a[1], a[2]);
    }
    static void dump(const Quat& f, json& out, const RefNamer&) {
        Vec3 e = f.eulerAngles();
        out = {detail::cleanAngle(e.x), detail::cleanAngle(e.y), detail::cleanAngle(e.z)};
    }
    static void copy(Quat& d, const Quat& s, const RefRemap&) { d = s; }
};

// Stored as one bit per layer and dumped as layer numbers. Without a loadDom of its own it is read
// through domToJson, because RefResolver::layer takes a general JSON value.
template <> struct FieldTraits<LayerMask> {
    static std::string name() { return "LayerMask"; }
    static void load(LayerMask& f, const json& v, RefResolver& res) {
        if (!v.is_array()) detail::wrongKind("a list of layer names or numbers", v);
        f.bits = 0;
        // Each entry sets one bit, so duplicates do no harm and an empty list gives an empty mask.
        // Entries resolving to layers 0 and 4 give 1 | 16 = 17.
        for (const json& e : v) f.bits |= 1u << res.layer(e);
    }
    static void dump(const LayerMask& f, json& out, const RefNamer&) {
        out = json::array();
        for (int i = 0; i < 32; ++i)
            if (f.contains(i)) out.push_back(i);
    }
    static void copy(LayerMask& d, const LayerMask& s, const RefRemap&) { d = s; }
};

// Enumerations: a function enumNames(E) found next to the enum lists member names by value.
// Members whose values do not run 0, 1, 2 ... list them in enumValues(E), in the names' order.
// An enum whose components give "any other value" a meaning of their own declares
// enumKeepsNumbers(E): a number outside its names is then kept as that number (and dumped as it).
namespace detail {
// The enumValues call is found by argument-dependent lookup, so the function must sit in the
// enum's own namespace to be noticed; otherwise the values silently fall back to 0, 1, 2.
template <class E, class = void> struct HasEnumValues : std::false_type {};
template <class E> struct HasEnumValues<E, std::void_t<decltype(enumValues(E{}))>> : std::true_type {};
template <class E, class = void> struct KeepsEnumNumbers : std::false_type {};
template <class E> struct KeepsEnumNumbers<E, std::void_t<decltype(enumKeepsNumbers(E{}))>> : std::true_type {};
// Maps a position in the name list to the enum's value. With values {0, 5}, position 1 gives 5;
// without enumValues it gives 1. The values list must be at least as long as the names list.
template <class E> int64_t enumValueAt(size_t i) {
    if constexpr (HasEnumValues<E>::value)
        return static_cast<int64_t>(enumValues(E{})[i]);
    else
        return static_cast<int64_t>(i);
}
}  // namespace detail

// Reads a member by exact, case-sensitive name or by number, and dumps the name where there is
// one. Every enum used as a field needs an enumNames(E) that lookup can find, or this does not
// compile.
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string name() { return "enum"; }
    static void load(E& f, const json& v, RefResolver&) {
        const auto names = enumNames(E{});
        if (v.is_string()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (v.get<std::string>() == names[i]) {
                    f = static_cast<E>(detail::enumValueAt<E>(i));
                    return;
                }
        } else if (v.is_number_integer()) {
            auto n = v.get<int64_t>();
            // A number is compared with the members' values, not with positions in the list. With
            // values {0, 5}, the number 1 is refused although a second name exists.
            for (size_t i = 0; i < names.size(); ++i)
                if (n == detail::enumValueAt<E>(i)) {
                    f = static_cast<E>(n);
                    return;
                }
            // The range test keeps the narrowing to 32 bits from changing the number. Given names
            // for 0 to 2, a 7 is kept as 7 here, while an enum without enumKeepsNumbers falls
            // through to the error.
            if constexpr (detail::KeepsEnumNumbers<E>::value)
                if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
                    f = static_cast<E>(static_cast<int32_t>(n));
                    return;
                }
        }
        // Reached by an unknown name, an unlisted number or a value of another kind. The message
        // lists the accepted names, for example "expected one of Red, Green, got ...".
        std::string list;
        for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + std::string(names[i]);
        detail::wrongKind(("one of " + list).c_str(), v);
    }
    // Mirrors load() case by case, so a change to the accepted names or numbers has to be made in
    // both.
    static void loadDom(E& f, const dom::Element& v, RefResolver&) {
        const auto names = enumNames(E{});
        if (v.type() == dom::Type::STRING) {
            std::string_view s = dom::str(v);
            for (size_t i = 0; i < names.size(); ++i)
                if (s == names[i]) {
                    f = static_cast<E>(detail::enumValueAt<E>(i));
                    return;
                }
        } else if (v.type() == dom::Type::INT64) {
            int64_t n = v.get_int64().value_unsafe();
            for (size_t i = 0; i < names.size(); ++i)
                if (n == detail::enumValueAt<E>(i)) {
                    f = static_cast<E>(n);
                    return;
                }
            if constexpr (detail::KeepsEnumNumbers<E>::value)
                if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
                    f = static_cast<E>(static_cast<int32_t>(n));
                    return;
                }
        }
        detail::notPlain();
    }
    static void dump(const E& f, json& out, const RefNamer&) {
        const auto names = enumNames(E{});
        auto n = static_cast<int64_t>(f);
        // If two names share a value, the earlier one is written. A value without a name falls out
        // of the loop and is dumped as its number.
        for (size_t i = 0; i < names.size(); ++i)
            if (n == detail::enumValueAt<E>(i)) {
                out = names[i];
                return;
            }
        out = n;
    }
    static void copy(E& d, const E& s, const RefRemap&) { d = s; }
};

// A scene names the target object, and for a component reference the component is then looked up
// on that object by type. The field itself holds only a handle, so it never owns its target.
template <class T> struct FieldTraits<Ref<T>> {
    static constexpr bool isComponent = std::is_base_of_v<Component, T>;
    // Scene::reportMissing matches these texts, testing for the prefix "Ref<" and for
    // "Ref<GameObject>" exactly, so changing them here would stop it from naming the field behind
    // a none reference.
    static std::string name() { return isComponent ? "Ref<Component>" : "Ref<GameObject>"; }
    static void load(Ref<T>& f, const json& v, RefResolver& res) {
        if (v.is_null()) {
            f = nullptr;
            return;
        }
        // Exactly one key is allowed, which is what makes begin() below certain to be that "ref"
        // or "template" entry.
        if (!v.is_object() || v.size() != 1 || !(v.contains("ref") || v.contains("template")) ||
            !v.begin()->is_string())
            detail::wrongKind("{\"ref\": \"ID\"}, {\"template\": \"ID\"} or null", v);
        std::string id = v.begin()->get<std::string>();
        Handle h = v.contains("ref") ? res.object(id) : res.templateObject(id);
        auto* go = static_cast<GameObject*>(HandleTable::instance().get(h));
        if constexpr (isComponent) {
            T* c = go ? go->getComponent<T>() : nullptr;
            // A component reference that cannot be met is an error at load time, whether the
            // object did not resolve or lacks the type. An object reference in the same position
            // simply becomes none.
            if (!c) throw FieldError{"object '" + id + "' has no component of the referenced type"};
            f = c;
        } else {
            f = go;
        }
    }
    static void loadDom(Ref<T>& f, const dom::Element& v, RefResolver& res) {
        if (v.type() == dom::Type::NULL_VALUE) {
            f = nullptr;
            return;
        }
        simdjson::dom::object o;
        // Requiring one entry first makes it valid to dereference begin() on the next line.
        if (v.get_object().get(o) || o.size() != 1) detail::notPlain();
        auto kv = *o.begin();
        bool isRef = kv.key == "ref";
        if ((!isRef && kv.key != "template") || kv.value.type() != dom::Type::STRING) detail::notPlain();
        std::string id(dom::str(kv.value));
        Handle h = isRef ? res.object(id) : res.templateObject(id);
        auto* go = static_cast<GameObject*>(HandleTable::instance().get(h));
        if constexpr (isComponent) {
            T* c = go ? go->getComponent<T>() : nullptr;
            // Gives up without wording, so that load() meets the same missing component and names
            // the object in its message.
            if (!c) detail::notPlain();
            f = c;
        } else {
            f = go;
        }
    }
    // Writes the owning object for a component reference, since load() also starts from the
    // object. A destroyed target gives null here, which reportMissing uses to tell none references
    // from live ones.
    static void dump(const Ref<T>& f, json& out, const RefNamer& namer) {
        T* t = f.get();
        if (!t) {
            out = nullptr;
            return;
        }
        if constexpr (isComponent)
            out = namer.name(t->gameObject().handle());
        else
            out = namer.name(t->handle());
    }
    // Works on handles without resolving them. The remap decides: a target inside the copied
    // hierarchy becomes its counterpart, and in Scene's remap a target outside it stays the same.
    static void copy(Ref<T>& d, const Ref<T>& s, const RefRemap& remap) {
        if constexpr (isComponent)
            d.setHandle(remap.component(s.handle()));
        else
            d.setHandle(remap.object(s.handle()));
    }
};

// Ties an operation name to a component type on a target object. The type and the operation are
// checked while loading, so a misspelt name is reported with the scene rather than when the
// binding is used.
template <> struct FieldTraits<OpBinding> {
    static std::string name() { return "Binding"; }
    static void load(OpBinding& f, const json& v, RefResolver& res) {
        if (!v.is_object() || !v.contains("ref") || !v.contains("component") || !v.contains("op") ||
            !v["ref"].is_string() || !v["component"].is_string() || !v["op"].is_string())
            detail::wrongKind("{\"ref\": ID, \"component\": TYPE, \"op\": OPERATION}", v);
        const TypeInfo* t = TypeRegistry::instance().find(v["component"].get<std::string>());
        if (!t) throw FieldError{"unknown component type '" + v["component"].get<std::string>() + "' in binding"};
        if (!t->findOp(v["op"].get<std::string>()))
            throw FieldError{"component '" + t->name + "' has no operation '" + v["op"].get<std::string>() + "'"};
        // Resolved after the checks and before the other assignments, so an exception from the
        // resolver leaves the binding unchanged. The component is not looked up on the target
        // here.
        f.target.setHandle(res.object(v["ref"].get<std::string>()));
        f.component = t->name;
        f.op = v["op"].get<std::string>();
    }
    static void dump(const OpBinding& f, json& out, const RefNamer& namer) {
        // nlohmann builds an object from a braced list when each entry is a pair starting with a
        // string, which is why this becomes an object while the vector kinds become arrays.
        out = {{"ref", f.target ? namer.name(f.target.handle()) : json(nullptr)},
               {"component", f.component},
               {"op", f.op}};
    }
    static void copy(OpBinding& d, const OpBinding& s, const RefRemap& remap) {
        // Copies the names as they are and then replaces the target, so that a binding inside a
        // copied hierarchy calls the copy and not the original.
        d = s;
        d.target.setHandle(remap.object(s.target.handle()));
    }
};

// Handles lists by delegating each entry to the traits of its own type, so lists of references,
// bindings or further lists work without extra code.
template <class T, class A> struct FieldTraits<std::vector<T, A>> {
    static std::string name() { return "List<" + FieldTraits<T>::name() + ">"; }
    static void load(std::vector<T, A>& f, const json& v, RefResolver& res) {
        if (!v.is_array()) detail::wrongKind("a list", v);
        // Entries are read into a new list that replaces the field only at the end. If entry 3 of
        // 5 is bad, the old contents survive, and a successful load replaces the list rather than
        // adding to it.
        std::vector<T, A> out(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                FieldTraits<T>::load(out[i], v[i], res);
            } catch (FieldError& e) {
                // Each level adds its own position, so a fault in a nested list reads like "entry
                // 2: entry 0: expected a number, got ...".
                throw FieldError{"entry " + std::to_string(i) + ": " + e.message};
            }
        }
        f = std::move(out);
    }
    static void loadDom(std::vector<T, A>& f, const dom::Element& v, RefResolver& res) {
        simdjson::dom::array a;
        if (v.get_array().get(a)) detail::notPlain();
        std::vector<T, A> out(a.size());
        size_t i = 0;
        // Goes through loadFromDom rather than FieldTraits<T>::loadDom, so entries whose kind has
        // no fast reading can still be part of a list.
        for (dom::Element e : a) detail::loadFromDom<T>(out[i++], e, res);
        f = std::move(out);
    }
    static void dump(const std::vector<T, A>& f, json& out, const RefNamer& namer) {
        out = json::array();
        for (const T& e : f) {
            json j;
            FieldTraits<T>::dump(e, j, namer);
            out.push_back(std::move(j));
        }
    }
    static void copy(std::vector<T, A>& d, const std::vector<T, A>& s, const RefRemap& remap) {
        // Sized first and then copied entry by entry, because assigning the whole list would skip
        // the remapping of references inside it.
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(d[i], s[i], remap);
    }
};

// Turns a member pointer into four closures that work on a plain Component. M is deduced from the
// member and selects the FieldTraits, so the declared C++ type alone decides the format in the
// scene file.
template <class T> template <class C, class M> Reflector<T>& Reflector<T>::field(const char* name, M C::*member) {
    // C may be a base of T, which lets a type register a member it inherits.
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<M>::name();
    // The cast to T is unchecked, so a FieldInfo may only be used on components of the type it was
    // registered for or of a type derived from it.
    f.load = [member](Component& c, const json& v, RefResolver& res) {
        FieldTraits<M>::load(static_cast<T&>(c).*member, v, res);
    };
    f.loadDom = [member](Component& c, const dom::Element& v, RefResolver& res) {
        detail::loadFromDom<M>(static_cast<T&>(c).*member, v, res);
    };
    f.dump = [member](const Component& c, json& out, const RefNamer& namer) {
        FieldTraits<M>::dump(static_cast<const T&>(c).*member, out, namer);
    };
    f.copy = [member](Component& d, const Component& s, const RefRemap& remap) {
        FieldTraits<M>::copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, remap);
    };
    m_info.ownFields.push_back(std::move(f));
    return *this;
}

// The empty argument type marks an operation without a parameter, and a value passed to it is
// ignored. For a void function this overload is more specialised than the one returning R, so the
// call is not ambiguous.
template <class T> template <class C> Reflector<T>& Reflector<T>::op(const char* name, void (C::*fn)()) {
    m_info.ownOps.push_back({name, "", [fn](Component& c, const json&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
}

template <class T> template <class C, class R> Reflector<T>& Reflector<T>::op(const char* name, R (C::*fn)()) {
    m_info.ownOps.push_back({name, "", [fn](Component& c, const json&) { (void)(static_cast<T&>(c).*fn)(); }});
    return *this;
}

// Stores an operation with one parameter. const and reference are stripped from A to get a type
// that can be held locally, so const std::string& is read as a std::string and reported as
// "string".
template <class T> template <class C, class A> Reflector<T>& Reflector<T>::op(const char* name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    m_info.ownOps.push_back({name, FieldTraits<Arg>::name(), [fn](Component& c, const json& v) {
                                 // Value-initialised, because a null argument skips the load below
                                 // and passes this as it is: 0 for an int, an empty string, a none
                                 // reference.
                                 Arg a{};
                                 // An argument is read with no scene at hand to look up IDs or
                                 // layers, so a value that needs either is refused with a
                                 // FieldError.
                                 struct NoRefs : RefResolver {
                                     Handle object(const std::string&) override {
                                         throw FieldError{"no references here"};
                                     }
                                     Handle templateObject(const std::string&) override {
                                         throw FieldError{"no references here"};
                                     }
                                     int layer(const json&) override { throw FieldError{"no layers here"}; }
                                 } none;
                                 if (!v.is_null()) FieldTraits<Arg>::load(a, v, none);
                                 (static_cast<T&>(c).*fn)(a);
                             }});
    return *this;
}

namespace detail {
// Finds overridden hooks at compile time. &T::update keeps the type void (Component::*)() unless T
// or a class between declares its own, so a differing type sets the bit. A type overriding update
// and onTriggerExit gets kHookUpdate | kHookTrigger. Overloading a hook name would make its
// address ambiguous and stop compilation.
template <class T> constexpr uint32_t hookBits() {
    uint32_t b = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) b |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) b |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) b |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) b |= kHookOnGUI;
    if constexpr (!std::is_same_v<decltype(&T::endOfFrame), void (Component::*)()>) b |= kHookEndOfFrame;
    using OnTrigger = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), OnTrigger> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), OnTrigger> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), OnTrigger>)
        b |= kHookTrigger;
    using OnCollision = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), OnCollision> ||
                  !std::is_same_v<decltype(&T::onCollisionStay), OnCollision> ||
                  !std::is_same_v<decltype(&T::onCollisionExit), OnCollision>)
        b |= kHookCollision;
    return b;
}
// True when T::reflect accepts a Reflector<T>&. A reflect() inherited from a base takes the base's
// Reflector, which is an unrelated type, so it does not count.
template <class T, class = void> struct HasReflect : std::false_type {};
template <class T> struct HasReflect<T, std::void_t<decltype(T::reflect(std::declval<Reflector<T>&>()))>>
    : std::true_type {};
}  // namespace detail

// Builds the complete TypeInfo before handing ownership to insert(). The identity, base link,
// factory and hook bits come from the type itself, the fields and operations from its reflect().
template <class T, class Base> TypeInfo& TypeRegistry::add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    static_assert(std::is_base_of_v<Base, T>, "Base must be a base of T");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = std::type_index(typeid(T));
    // A type directly under Component has no base link. For others Base must be named explicitly,
    // since C++ offers no way to ask T for it, and its entry is requested before T is inserted.
    if constexpr (!std::is_same_v<Base, Component>) info->base = &require<Base>();
    // An abstract type cannot be constructed and is left without a factory, so code that creates
    // components must test create first, as Scene::instantiate does.
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->hooks = detail::hookBits<T>();
    Reflector<T> r(*info);
    // A type's own reflect() only; a base's fields come through the base link.
    if constexpr (detail::HasReflect<T>::value) {
        if constexpr (std::is_same_v<Base, Component> || !detail::HasReflect<Base>::value) {
            T::reflect(r);
        } else {
            // Registering a base's fields again here would list them twice, once as own fields and
            // once through the base link. The types differ when T declares its own reflect(),
            // because each takes the Reflector of its class.
            if constexpr (!std::is_same_v<decltype(&T::reflect), decltype(&Base::reflect)>) T::reflect(r);
        }
    }
    return insert(std::move(info));
}

}  // namespace miasto
