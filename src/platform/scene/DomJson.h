// Scene files are read by a parser made for speed into a read-only document. These helpers read its
// values the way the general JSON values of the rest of the game are read, so both give the same.
#pragma once

#include <simdjson.h>
#include <nlohmann/json.hpp>
#include <string_view>

namespace miasto {

// The value as a general JSON value, numbers kept as the general parser keeps them (whole numbers
// from 0 up unsigned, below 0 signed, the rest doubles).
nlohmann::json domToJson(const simdjson::dom::element& v);

namespace dom {
using Element = simdjson::dom::element;
using Type = simdjson::dom::element_type;

inline bool isNumber(const Element& v) {
    Type t = v.type();
    return t == Type::INT64 || t == Type::UINT64 || t == Type::DOUBLE;
}
// A number as a float, converted as the general parser's value converts: straight from its kind.
inline float toFloat(const Element& v) {
    switch (v.type()) {
        case Type::INT64: return static_cast<float>(v.get_int64().value_unsafe());
        case Type::UINT64: return static_cast<float>(v.get_uint64().value_unsafe());
        default: return static_cast<float>(v.get_double().value_unsafe());
    }
}
inline std::string_view str(const Element& v) { return v.get_string().value_unsafe(); }
// The object or list a value known to hold one holds.
inline simdjson::dom::object asObject(const Element& v) {
    simdjson::dom::object o;
    if (v.get_object().get(o)) return {};
    return o;
}
inline simdjson::dom::array asArray(const Element& v) {
    simdjson::dom::array a;
    if (v.get_array().get(a)) return {};
    return a;
}
}  // namespace dom

}  // namespace miasto
