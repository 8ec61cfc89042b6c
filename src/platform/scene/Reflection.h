// Declaring a component's fields and operations once, from member pointers and their stringised
// names, so the scene key and the member can never drift apart:
//
//   static void reflect(Reflector<KupDom>& r) {
//       r.field(FIELD(numerdomu)).field(FIELD(cenadomu)).op(OP(BuyHouse));
//   }
//
// The member templates are defined in ReflectionImpl.h, which only registration files include.
#pragma once

#include <type_traits>

#include "platform/scene/TypeInfo.h"

namespace miasto {

template <class T> class Reflector {
public:
    using Type = T;
    explicit Reflector(TypeInfo& info) : m_info(info) {}

    template <class C, class M> Reflector& field(const char* name, M C::*member);
    template <class C> Reflector& op(const char* name, void (C::*fn)());
    // An operation that returns a value (DoOpenDoor() -> bool): scripts and bindings call it and
    // drop the result.
    template <class C, class R> Reflector& op(const char* name, R (C::*fn)());
    template <class C, class A> Reflector& op(const char* name, void (C::*fn)(A));
    TypeInfo& info() { return m_info; }

private:
    TypeInfo& m_info;
};

}  // namespace miasto

#define FIELD(member) #member, &std::remove_reference_t < decltype(r)> ::Type::member
#define OP(member) #member, &std::remove_reference_t < decltype(r)> ::Type::member
