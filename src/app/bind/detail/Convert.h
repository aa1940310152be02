#pragma once

// Conversions between stack values and C++ values. `Convert<T>` exists for the
// decayed type of every parameter and result:
//   match(L, i): conversion cost (0 exact, base-class steps for classes), -1 when it does not fit
//   get(L, i):   the C++ value (a reference for bound classes)
//   push(L, v):  pushes one value
//   name():      the type as the cast error names it

#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "app/bind/detail/Core.h"
#include "app/bind/detail/Object.h"

namespace Bind {
namespace detail {

template <class T>
struct is_shared_ptr : std::false_type {};
template <class T>
struct is_shared_ptr<std::shared_ptr<T>> : std::true_type {};

// A class type that the layer converts as a registered class.
template <class T>
constexpr bool is_bound_class_v = std::is_class_v<T> && !std::is_same_v<T, std::string> &&
                                  !std::is_same_v<T, Object> && !is_shared_ptr<T>::value;

template <class T, class = void>
struct Convert;

template <>
struct Convert<bool> {
    static int match(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN ? 0 : -1; }
    static bool get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
    static int push(lua_State* L, bool v) {
        lua_pushboolean(L, v);
        return 1;
    }
    static std::string name() { return "bool"; }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static int match(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER ? 0 : -1; }
    static T get(lua_State* L, int i) {
        const lua_Number n = lua_tonumber(L, i);
        if constexpr (std::is_integral_v<T>) {
            // Out-of-range numbers saturate instead of overflowing the cast.
            if (n != n) return T(0);
            if (n <= static_cast<lua_Number>(std::numeric_limits<T>::min()))
                return std::numeric_limits<T>::min();
            if (n >= static_cast<lua_Number>(std::numeric_limits<T>::max()))
                return std::numeric_limits<T>::max();
        }
        return static_cast<T>(n);
    }
    static int push(lua_State* L, T v) {
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
    static std::string name() { return "number"; }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static int match(lua_State* L, int i) { return Convert<U>::match(L, i); }
    static T get(lua_State* L, int i) { return static_cast<T>(Convert<U>::get(L, i)); }
    static int push(lua_State* L, T v) { return Convert<U>::push(L, static_cast<U>(v)); }
    static std::string name() { return "number"; }
};

template <>
struct Convert<std::string> {
    static int match(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING ? 0 : -1; }
    static std::string get(lua_State* L, int i) {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, i, &size);
        return std::string(text, size);
    }
    static int push(lua_State* L, const std::string& v) {
        lua_pushlstring(L, v.data(), v.size());
        return 1;
    }
    static std::string name() { return "string"; }
};

template <>
struct Convert<const char*> {
    static int match(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING ? 0 : -1; }
    static const char* get(lua_State* L, int i) { return lua_tostring(L, i); }
    static int push(lua_State* L, const char* v) {
        if (v)
            lua_pushstring(L, v);
        else
            lua_pushnil(L);
        return 1;
    }
    static std::string name() { return "string"; }
};

// Any script value; fits every argument but costs more than an exact type.
template <>
struct Convert<Object> {
    static int match(lua_State*, int) { return 100; }
    static Object get(lua_State* L, int i) { return Object(L, i); }
    static int push(lua_State* L, const Object& v) {
        v.push(L);
        return 1;
    }
    static std::string name() { return "object"; }
};

// A result the function has pushed itself.
struct Pushed {};
template <>
struct Convert<Pushed> {
    static int push(lua_State*, Pushed) { return 1; }
};

// The calling state itself; takes no script argument.
template <>
struct Convert<lua_State*> {
    static constexpr bool injected = true;
    static int match(lua_State*, int) { return 0; }
    static lua_State* get(lua_State* L, int) { return L; }
    static std::string name() { return ""; }
};

template <class T, class = void>
struct is_injected : std::false_type {};
template <class T>
struct is_injected<T, std::void_t<decltype(Convert<T>::injected)>> : std::true_type {};

// The object of a bound class, or null, as a pointer to T.
template <class T>
T* instance_pointer(lua_State* L, int i) {
    const Instance* instance = static_cast<const Instance*>(lua_touserdata(L, i));
    if (instance->cls == &class_info<T>()) return static_cast<T*>(instance->ptr);
    int distance = 0;
    return static_cast<T*>(cast_instance(*instance, class_info<T>(), distance));
}

template <class T>
int match_instance(lua_State* L, int i) {
    const Instance* instance = instance_at(L, i);
    if (!instance) return -1;
    if (instance->cls == &class_info<T>()) return 0;
    int distance = 0;
    return cast_instance(*instance, class_info<T>(), distance) ? distance : -1;
}

template <class T>
void push_pointer(lua_State* L, T* p) {
    if (!p) {
        lua_pushnil(L);
        return;
    }
    using U = std::remove_const_t<T>;
    void* ptr = const_cast<U*>(p);
    const ClassInfo* info = &class_info<U>();
    if constexpr (std::is_polymorphic_v<U>) info = most_derived(L, info, ptr);
    push_instance<RefInstance>(L, *info, ptr, info);
}

// A bound class by value or reference: the script's copy or the object referred to.
template <class T>
struct Convert<T, std::enable_if_t<is_bound_class_v<T>>> {
    static int match(lua_State* L, int i) { return match_instance<T>(L, i); }
    static T& get(lua_State* L, int i) { return *instance_pointer<T>(L, i); }
    static int push(lua_State* L, const T& v) {
        push_instance<ValueInstance<T>>(L, class_info<T>(), &class_info<T>(), v);
        return 1;
    }
    static int push(lua_State* L, T&& v) {
        push_instance<ValueInstance<T>>(L, class_info<T>(), &class_info<T>(), std::move(v));
        return 1;
    }
    static std::string name() { return class_name(class_info<T>()); }
};

// A pointer to a bound class: nil is the null pointer. Pushing never hands
// ownership to the script.
template <class T>
struct Convert<T*, std::enable_if_t<is_bound_class_v<std::remove_const_t<T>>>> {
    using U = std::remove_const_t<T>;
    static int match(lua_State* L, int i) { return lua_isnil(L, i) ? 0 : match_instance<U>(L, i); }
    static T* get(lua_State* L, int i) { return lua_isnil(L, i) ? nullptr : instance_pointer<U>(L, i); }
    static int push(lua_State* L, T* v) {
        push_pointer(L, v);
        return 1;
    }
    static std::string name() { return class_name(class_info<U>()) + "*"; }
};

// Shared ownership between the engine and the script. Only objects the script
// already holds by std::shared_ptr convert back; nil is the empty pointer.
template <class T>
struct Convert<std::shared_ptr<T>> {
    using U = std::remove_const_t<T>;
    static int match(lua_State* L, int i) {
        if (lua_isnil(L, i)) return 0;
        const Instance* instance = instance_at(L, i);
        if (!instance || !instance->shared()) return -1;
        return match_instance<U>(L, i);
    }
    static std::shared_ptr<T> get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return nullptr;
        const Instance* instance = static_cast<const Instance*>(lua_touserdata(L, i));
        return std::shared_ptr<T>(*instance->shared(), instance_pointer<U>(L, i));
    }
    static int push(lua_State* L, const std::shared_ptr<T>& v) {
        if (!v) {
            lua_pushnil(L);
            return 1;
        }
        void* ptr = const_cast<U*>(v.get());
        const ClassInfo* info = &class_info<U>();
        if constexpr (std::is_polymorphic_v<U>) info = most_derived(L, info, ptr);
        push_instance<SharedInstance>(L, *info, ptr, info, std::shared_ptr<void>(v, ptr));
        return 1;
    }
    static std::string name() { return class_name(class_info<U>()) + " holder"; }
};

// The converter of a parameter or result type as written.
template <class T>
using Param = Convert<std::remove_cv_t<std::remove_reference_t<T>>>;

template <class T>
void push_value(lua_State* L, const T& value) {
    Convert<std::decay_t<const T&>>::push(L, value);  // string literals push as const char*
}

// Pushes a function result. A reference to a bound class refers to the object
// in place and, when `self` dies with a script value (its own copy, or a
// reference into one), keeps `self` alive.
template <class R>
int push_result(lua_State* L, R&& value) {
    using D = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_lvalue_reference_v<R> && is_bound_class_v<D>) {
        push_pointer(L, &value);
        const Instance* self = instance_at(L, 1);
        if (self && self->script_bound()) keep_alive(L, 1);
        return 1;
    } else {
        return Param<R>::push(L, std::forward<R>(value));
    }
}

}  // namespace detail
}  // namespace Bind
