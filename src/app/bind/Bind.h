#pragma once

// Binding C++ to Lua 5.1 (built as C++, so script errors unwind C++ frames).
//
//   Bind::open(L);                                    // once per state
//   Bind::set_pcall_callback(&MyErrorHandler);        // error function of every protected call
//
//   Bind::Class<Shape>(L, "Shape")
//       .def("area", &Shape::area)
//       .def("__tostring", &describe);                // free function taking the object first
//   Bind::Class<Circle, Bind::Bases<Shape>>(L, "Circle")
//       .constructor<float>()                         // script: Circle(2)
//       .def("grow", &Circle::grow)
//       .def("grow", &Circle::growTo)                 // overloads are chosen by argument types
//       .property("radius", &Circle::radius, &Circle::setRadius)
//       .def_readwrite("tag", &Circle::tag)
//       .def("__add", &addCircles);                   // operators are metamethod names
//   Bind::Class<Task, Bind::Bases<>, std::shared_ptr<Task>>(L, "Task")   // constructed objects are shared
//       .def("Wait", &Task::Wait, Bind::yield);      // the calling coroutine yields after the call
//   Bind::Module(L)
//       .def("Spawn", &spawn)                         // free functions
//       .global("scheduler", &theScheduler)           // global objects (the engine keeps ownership)
//       .global("MAX_LEVEL", 40);                     // constants
//
//   bool ok = Bind::call_function<bool>(L, "OnClick", "button", 3);   // throws Error or CastError
//   Bind::Object f = Bind::globals(L)["OnClick"];
//   Circle* c = Bind::cast<Circle*>(someObject);
//
// Conversions: a number parameter takes only numbers, a string parameter only
// strings, bool only booleans; a class parameter takes objects of that class or
// a derived one (nil too for pointers); Bind::Object takes anything. A T* result
// is a reference (nil for null) shown as its most-derived registered class; a
// T result is a script-owned copy; a T& result refers to the object in place and
// keeps a script-owned `self` alive; std::shared_ptr<T> shares ownership.
// A std::exception thrown by a bound function becomes a script error with its
// text. Base classes must be registered before the classes derived from them.

#include <type_traits>
#include <utility>

#include "app/bind/detail/Callable.h"
#include "app/bind/detail/Convert.h"
#include "app/bind/detail/Core.h"
#include "app/bind/detail/Object.h"

namespace Bind {

// Sets up the layer's bookkeeping in a new state.
void open(lua_State* L);

// The error function every protected call of the layer installs below the
// called function, so it runs while the failing stack is intact. Process-wide.
void set_pcall_callback(lua_CFunction handler);
lua_CFunction pcall_callback();

// Policy: the calling coroutine yields the function's results when it returns.
struct Yield {};
inline constexpr Yield yield{};

template <class... B>
struct Bases {};

Object globals(lua_State* L);
Object newtable(lua_State* L);

template <class T>
Object make_object(lua_State* L, const T& value) {
    detail::push_value(L, value);
    Object object(L, -1);
    lua_pop(L, 1);
    return object;
}

namespace detail {

// Pops the value on top into an R; a value of another type is a CastError.
template <class R>
R pop_result(lua_State* L) {
    using C = Param<R>;
    if (C::match(L, -1) < 0) {
        lua_pop(L, 1);
        throw CastError(L, "unable to make cast to " + C::name());
    }
    R result = C::get(L, -1);
    lua_pop(L, 1);
    return result;
}

// Calls the function on top of the stack in protected mode.
template <class R, class... A>
R protected_call(lua_State* L, const A&... args) {
    const int function = lua_gettop(L);
    try {
        (push_value(L, args), ...);
    } catch (...) {
        lua_settop(L, function - 1);
        throw;
    }
    const lua_CFunction handler = pcall_callback();
    if (handler) {
        lua_pushcfunction(L, handler);
        lua_insert(L, function);
    }
    const int status = lua_pcall(L, int(sizeof...(A)), std::is_void_v<R> ? 0 : 1, handler ? function : 0);
    if (handler) lua_remove(L, function);
    if (status != 0) throw Error(L);
    if constexpr (!std::is_void_v<R>) return pop_result<R>(L);
}

// The rare path of a call by name, kept out of line so the common one stays small.
template <class R, class... A>
[[gnu::noinline]] R call_global_protected(lua_State* L, const char* name, const A&... args) {
    lua_pushcfunction(L, &call_global);
    return protected_call<R>(L, name, args...);
}

template <class F, class... P>
std::unique_ptr<Overload> make_overload_with(F f, P...) {
    auto overload = make_overload(std::move(f));
    overload->yields = (std::is_same_v<P, Yield> || ...);
    return overload;
}

}  // namespace detail

// Converts a script value; throws CastError when it does not fit.
template <class T>
T cast(const Object& object) {
    lua_State* L = object.state();
    if (!L) throw CastError(L, "unable to make cast to " + detail::Param<T>::name());
    object.push(L);
    return detail::pop_result<T>(L);
}

// Calls the global function `name` of L's global table with typed arguments;
// R is the typed result (void for none). Throws Error or CastError. A name the
// table does not hold itself is looked up inside the protected call, so an
// __index of the globals that fails is an Error like a failing call.
template <class R = void, class... A>
R call_function(lua_State* L, const char* name, const A&... args) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);  // runs no metamethod
    if (!lua_isnil(L, -1)) return detail::protected_call<R>(L, args...);
    lua_pop(L, 1);
    return detail::call_global_protected<R>(L, name, args...);
}

template <class K>
Object Object::operator[](const K& key) const {
    if (type() != LUA_TTABLE) return Object();
    push(state_);
    detail::push_value(state_, key);
    lua_rawget(state_, -2);
    Object value(state_, -1);
    lua_pop(state_, 2);
    return value;
}

template <class K, class V>
void Object::set(const K& key, const V& value) const {
    if (type() != LUA_TTABLE) return;
    push(state_);
    detail::push_value(state_, key);
    detail::push_value(state_, value);
    lua_rawset(state_, -3);
    lua_pop(state_, 1);
}

template <class R, class... A>
R Object::call(const A&... args) const {
    push(state_);
    return detail::protected_call<R>(state_, args...);
}

// Registers class T under `name`. Holder is T (script-constructed objects are
// script-owned copies) or std::shared_ptr<T> (constructed objects are shared).
template <class T, class BaseList = Bases<>, class Holder = T>
class Class;

template <class T, class... B, class Holder>
class Class<T, Bases<B...>, Holder> {
    static_assert(std::is_same_v<Holder, T> || std::is_same_v<Holder, std::shared_ptr<T>>,
                  "the holder is T or std::shared_ptr<T>");

public:
    Class(lua_State* L, const char* name) : L_(L), name_(name) {
        detail::ClassInfo& info = detail::class_info<T>();
        (add_base<B>(info), ...);
        detail::register_class(L, info, name);
        (detail::inherit(L, info, detail::class_info<B>()), ...);
    }

    template <class... A>
    Class& constructor() {
        lua_getfield(L_, LUA_GLOBALSINDEX, name_);
        if constexpr (std::is_same_v<Holder, T>)
            detail::add_constructor(L_, lua_gettop(L_), name_, detail::make_value_constructor<T, A...>());
        else
            detail::add_constructor(L_, lua_gettop(L_), name_, detail::make_shared_constructor<T, A...>());
        lua_pop(L_, 1);
        return *this;
    }

    // A method (member function, or a free function or lambda taking the object
    // first). Names starting with "__" are metamethods: "__add", "__sub",
    // "__mul", "__div", "__eq", "__lt", "__le", "__tostring", "__unm", "__concat".
    template <class F, class... P>
    Class& def(const char* name, F f, P... policies) {
        const bool meta = name[0] == '_' && name[1] == '_';
        add(meta ? detail::Table::Metatable : detail::Table::Members, name,
            detail::make_overload_with(std::move(f), policies...));
        return *this;
    }

    template <class G>
    Class& property(const char* name, G get) {
        add(detail::Table::Getters, name, detail::make_overload(std::move(get)));
        detail::enable_properties(L_, detail::class_info<T>());
        return *this;
    }

    template <class G, class S>
    Class& property(const char* name, G get, S set) {
        add(detail::Table::Setters, name, detail::make_overload(std::move(set)));
        return property(name, std::move(get));
    }

    template <class M>
    Class& def_readwrite(const char* name, M T::*member) {
        return property(
            name, [member](T& self) -> M& { return self.*member; },
            [member](T& self, const M& value) { self.*member = value; });
    }

private:
    template <class Base>
    static void add_base(detail::ClassInfo& info) {
        static_assert(std::is_base_of_v<Base, T>, "Bases<> lists base classes of T");
        detail::ClassInfo& base = detail::class_info<Base>();
        for (const auto& known : info.bases)
            if (known.info == &base) return;
        info.bases.push_back({&base, [](void* p) -> void* {
                                  return static_cast<Base*>(static_cast<T*>(p));
                              }});
        if constexpr (std::is_polymorphic_v<Base>) {
            base.derived.push_back({&info, [](void* p) -> void* {
                                        return dynamic_cast<T*>(static_cast<Base*>(p));
                                    }});
        }
    }

    void add(detail::Table which, const char* name, std::unique_ptr<detail::Overload> overload) {
        detail::push_class_table(L_, detail::class_info<T>(), which);
        detail::add_overload(L_, lua_gettop(L_), name, &detail::class_info<T>(), std::move(overload));
        lua_pop(L_, 1);
    }

    lua_State* L_;
    const char* name_;
};

// Free functions and global values of L's global table.
class Module {
public:
    explicit Module(lua_State* L) : L_(L) {}

    // Definitions under one name are overloads of one function.
    template <class F, class... P>
    Module& def(const char* name, F f, P... policies) {
        detail::add_overload(L_, LUA_GLOBALSINDEX, name, nullptr,
                             detail::make_overload_with(std::move(f), policies...));
        return *this;
    }

    // A constant, or a global object (a pointer: the engine keeps ownership).
    template <class V>
    Module& global(const char* name, const V& value) {
        detail::push_value(L_, value);
        lua_setfield(L_, LUA_GLOBALSINDEX, name);
        return *this;
    }

private:
    lua_State* L_;
};

}  // namespace Bind
