#pragma once

#include <stdexcept>
#include <string>

#include "lauxlib.h"
#include "lua.h"

namespace Bind {

// A failed protected call. The state's stack holds the error value on top;
// whoever catches this reports it and pops it.
class Error : public std::runtime_error {
public:
    explicit Error(lua_State* L) : std::runtime_error("lua runtime error"), state_(L) {}
    lua_State* state() const noexcept { return state_; }

private:
    lua_State* state_;
};

// A value that cannot be converted to the C++ type asked for ("unable to make
// cast to <type>"). The stack is left as it was before the failed operation.
class CastError : public std::runtime_error {
public:
    CastError(lua_State* L, const std::string& what) : std::runtime_error(what), state_(L) {}
    lua_State* state() const noexcept { return state_; }

private:
    lua_State* state_;
};

// A handle to any script value, anchored in the registry so that it stays alive
// while the handle does. An empty handle (default-constructed) stands for "no
// value" and is different from nil. Handles belong to the main thread of their
// state, so they outlive the coroutine they were taken from; the state must
// outlive them.
class Object {
public:
    Object() = default;
    // The value at the stack index.
    Object(lua_State* L, int index);
    Object(const Object& other);
    Object(Object&& other) noexcept;
    Object& operator=(const Object& other);
    Object& operator=(Object&& other) noexcept;
    ~Object();

    // The main thread of the value's state; null for an empty handle.
    lua_State* state() const noexcept { return state_; }
    // LUA_TNONE for an empty handle, else the value's lua_type.
    int type() const;
    bool is_valid() const noexcept { return state_ != nullptr; }
    // Empty or nil.
    bool is_nil() const { return type() <= LUA_TNIL; }

    // Pushes the value (nil for an empty handle) on any thread of the state.
    void push(lua_State* L) const;

    // Raw read of a table field; empty when this is not a table.
    template <class K>
    Object operator[](const K& key) const;
    // Raw write of a table field; nothing happens when this is not a table.
    template <class K, class V>
    void set(const K& key, const V& value) const;

    // Calls the value in protected mode on the main thread. Throws Error or CastError.
    template <class R = Object, class... A>
    R call(const A&... args) const;

private:
    lua_State* state_ = nullptr;
    int ref_ = LUA_NOREF;
};

}  // namespace Bind
