#pragma once

#include <cassert>
#include <functional>
#include <type_traits>
#include <utility>

#include "FileObject.h"

namespace melvort {

// A getter and a setter of one property. They are registered once per class and called on
// whichever object is current: the one being edited, written, read or copied. The property
// panel and the project file share this scheme.
template <class V>
struct TAccessor {
    std::function<V(TFileObject&)> get;
    std::function<void(TFileObject&, const V&)> set;

    explicit operator bool() const { return get && set; }
};

// Binds a getter and a setter of class C, either member functions
// (Bind<TKXNumericDisp>(&TKXNumericDisp::GetDecimal, &TKXNumericDisp::SetDecimal)) or
// callables taking C&. The value type is the getter's result unless V names it.
template <class C, class V = void, class G, class S>
auto Bind(G getter, S setter) {
    static_assert(std::is_base_of_v<TFileObject, C>, "accessors are bound to file objects");
    using Got = std::remove_cvref_t<std::invoke_result_t<G&, C&>>;
    using Value = std::conditional_t<std::is_void_v<V>, Got, V>;
    auto cast = [](TFileObject& object) -> C& {
        assert(dynamic_cast<C*>(&object) != nullptr);
        return static_cast<C&>(object);
    };
    TAccessor<Value> accessor;
    accessor.get = [getter, cast](TFileObject& object) -> Value {
        return static_cast<Value>(std::invoke(getter, cast(object)));
    };
    accessor.set = [setter, cast](TFileObject& object, const Value& value) {
        std::invoke(setter, cast(object), value);
    };
    return accessor;
}

// Tells an accessor pair that serves a family of numbered rows or keys which one is meant.
// Published before each accessor call by the numbered entries; user-interface thread only.
int CurrentIndex();
void SetCurrentIndex(int index);

}  // namespace melvort
