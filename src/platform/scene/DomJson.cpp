/*
 * Copies a read-only parsed value into a general JSON value, recursing through lists and objects,
 * so the result no longer depends on the parser's buffers.
 */
#include "platform/scene/DomJson.h"

#include <string>

namespace miasto {

nlohmann::json domToJson(const simdjson::dom::element& v) {
    using Type = simdjson::dom::element_type;
    // The switch has already established the kind, which is what makes the unchecked
    // value_unsafe() reads below valid.
    switch (v.type()) {
        case Type::ARRAY: {
            nlohmann::json out = nlohmann::json::array();
            for (simdjson::dom::element e : dom::asArray(v)) out.push_back(domToJson(e));
            return out;
        }
        case Type::OBJECT: {
            nlohmann::json out = nlohmann::json::object();
            // A key given twice keeps its last value, as the general parser does.
            for (auto kv : dom::asObject(v)) out[std::string(kv.key)] = domToJson(kv.value);
            return out;
        }
        case Type::INT64: {
            int64_t i = v.get_int64().value_unsafe();
            // The parser reports 5 as INT64, but the general parser stores it unsigned; so 5
            // becomes uint64_t here while -5 stays signed.
            if (i >= 0) return nlohmann::json(static_cast<uint64_t>(i));
            return nlohmann::json(i);
        }
        case Type::UINT64: return nlohmann::json(v.get_uint64().value_unsafe());
        case Type::DOUBLE: return nlohmann::json(v.get_double().value_unsafe());
        case Type::STRING: return nlohmann::json(std::string(v.get_string().value_unsafe()));
        case Type::BOOL: return nlohmann::json(v.get_bool().value_unsafe());
        case Type::NULL_VALUE: return nlohmann::json(nullptr);
    }
    // Reached just for a kind that no case names; it reads as null.
    return nlohmann::json(nullptr);
}

}  // namespace miasto
