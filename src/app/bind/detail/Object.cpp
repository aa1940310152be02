/*
 * Keeps a script value alive through a reference in the Lua registry, which all threads of a state
 * share. Constructors take a reference, the destructor and move assignment release it, and push
 * reads the value back. A null state_ marks a handle that holds none.
 */
#include "app/bind/detail/Object.h"

#include <utility>

#include "app/bind/detail/Core.h"
#include "lauxlib.h"

namespace Bind {

Object::Object(lua_State* L, int index) : state_(detail::main_thread(L)) {
    // luaL_ref pops what it stores, so the copy leaves the caller's stack unchanged. For nil it
    // returns LUA_REFNIL and stores nothing.
    lua_pushvalue(L, index);
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

Object::Object(const Object& other) : state_(other.state_) {
    if (!state_) return;
    // The copy takes its own reference, so either handle may go first.
    other.push(state_);
    ref_ = luaL_ref(state_, LUA_REGISTRYINDEX);
}

Object::Object(Object&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)), ref_(std::exchange(other.ref_, LUA_NOREF)) {}

Object& Object::operator=(const Object& other) {
    // The temporary takes its reference before the move assignment releases the old one.
    if (this != &other) *this = Object(other);
    return *this;
}

Object& Object::operator=(Object&& other) noexcept {
    if (this != &other) {
        if (state_) luaL_unref(state_, LUA_REGISTRYINDEX, ref_);
        state_ = std::exchange(other.state_, nullptr);
        ref_ = std::exchange(other.ref_, LUA_NOREF);
    }
    return *this;
}

Object::~Object() {
    if (state_) luaL_unref(state_, LUA_REGISTRYINDEX, ref_);
}

int Object::type() const {
    if (!state_) return LUA_TNONE;
    if (ref_ == LUA_REFNIL) return LUA_TNIL;
    push(state_);
    const int t = lua_type(state_, -1);
    lua_pop(state_, 1);
    return t;
}

void Object::push(lua_State* L) const {
    if (state_ && ref_ != LUA_REFNIL)
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    else
        lua_pushnil(L);
}

}  // namespace Bind
