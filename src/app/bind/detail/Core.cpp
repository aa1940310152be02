/*
 * Implements the run-time half of the binding layer on Lua's registry, metatables and closures. A
 * registered class has a metatable, stored in the registry under the address of its ClassInfo,
 * which holds the member, getter and setter tables under private keys. A bound function is a
 * closure over a userdata with its overloads, from which dispatch calls the cheapest match. Call
 * open before binding anything, since it stores the metatable that destroys those userdata.
 * Register bases first, because inherit copies what they hold at that moment.
 */
#include "app/bind/detail/Core.h"

#include <atomic>
#include <climits>
#include <cxxabi.h>

#include "app/bind/Bind.h"

namespace Bind {
namespace detail {
namespace {

// Registry and metatable keys: addresses only this file knows.
char kMainThreadKey;
char kFunctionMetaKey;
// Its presence in a metatable marks a userdata as an Instance of this layer; instance_at relies on
// it.
char kClassKey;
char kMembersKey;
char kGettersKey;
char kSettersKey;

// Atomic, so the handler can be replaced while another thread reads it.
std::atomic<lua_CFunction> g_pcallCallback{nullptr};

// Fixes a relative index before further pushes shift it: with five values on the stack, -1 becomes
// 5. Pseudo-indexes lie at or below LUA_REGISTRYINDEX and pass unchanged.
int absolute(lua_State* L, int index) {
    return (index > 0 || index <= LUA_REGISTRYINDEX) ? index : lua_gettop(L) + index + 1;
}

void rawget_key(lua_State* L, int table, const void* key) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    // The key just pushed moves a relative table index down by one, so -1 becomes -2; absolute and
    // pseudo-indexes stay.
    lua_rawget(L, table < 0 && table > LUA_REGISTRYINDEX ? table - 1 : table);
}

// Pops the value. A relative table index counts with the value already on the stack, so a table
// directly beneath it is -2.
void rawset_key(lua_State* L, int table, const void* key) {  // value on top
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_insert(L, -2);
    lua_rawset(L, table < 0 && table > LUA_REGISTRYINDEX ? table - 1 : table);
}

// An overloaded function: the upvalue of its dispatching closure.
struct Function {
    std::string name;
    // The ClassInfo the function was bound for, null for globals and constructors. It tells a
    // class's own function from one copied from a base.
    const void* owner;
    std::vector<std::unique_ptr<Overload>> overloads;
};

int function_gc(lua_State* L) {
    // Lua frees the block itself but knows nothing of the C++ object in it, so only the destructor
    // runs here.
    static_cast<Function*>(lua_touserdata(L, 1))->~Function();
    return 0;
}

int instance_gc(lua_State* L) {
    static_cast<Instance*>(lua_touserdata(L, 1))->~Instance();
    return 0;
}

std::string type_text(lua_State* L, int index) {
    if (const Instance* instance = instance_at(L, index)) return class_name(*instance->cls);
    return luaL_typename(L, index);
}

[[noreturn]] void no_match(lua_State* L, const Function& function) {
    std::string message = "no matching overload of '" + function.name + "' for (";
    for (int i = 1, n = lua_gettop(L); i <= n; ++i) message += (i > 1 ? ", " : "") + type_text(L, i);
    message += "); candidates:";
    for (const auto& overload : function.overloads) message += " " + function.name + overload->signature();
    // Level 1 is the caller of the bound function, so the message starts with the script's
    // position when that caller is Lua code.
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    lua_error(L);
    throw;  // not reached: lua_error throws
}

int dispatch(lua_State* L) {
    const Function& function = *static_cast<const Function*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int count = lua_gettop(L);
    const Overload* best = nullptr;
    int bestCost = INT_MAX;
    for (const auto& overload : function.overloads) {
        // The count must match exactly: omitted trailing arguments are not filled with nil.
        if (overload->arity() != count) continue;
        const int cost = overload->match(L);
        // Strictly less, so on equal costs the overload defined first wins. For a number argument,
        // an Object parameter costs 100 and a number parameter 0, which nothing can beat.
        if (cost >= 0 && cost < bestCost) {
            best = overload.get();
            bestCost = cost;
            if (cost == 0) break;
        }
    }
    if (!best) no_match(L, function);

    int results = 0;
    bool failed = false;
    std::string message;
    try {
        results = best->call(L);
    } catch (const std::exception& e) {
        // The interpreter's own exceptions are no std::exception and pass on.
        failed = true;
        message = e.what();
    }
    // Raised only after the catch block has ended, so the caught exception is gone before
    // lua_error unwinds.
    if (failed) {
        lua_pushlstring(L, message.data(), message.size());
        lua_error(L);
    }
    // Lua 5.1 allows lua_yield only as the return expression of a C function; the results go to
    // whoever resumed the coroutine.
    return best->yields ? lua_yield(L, results) : results;
}

int construct(lua_State* L) {
    // The __call metamethod receives the called table first; left in place, it would count as an
    // argument and shift the others.
    lua_remove(L, 1);  // the class table
    return dispatch(L);
}

// __index of classes with properties: methods first, then getters.
int index_with_properties(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    // A method hides a property of the same name.
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    // An unknown name reads as nil, whereas newindex raises an error for one.
    if (lua_isnil(L, -1)) return 1;
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// Upvalue 1 is the setters table and upvalue 2 the class name for the message. Assigning to a name
// without a setter is an error, which covers read-only properties too.
int newindex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_isnil(L, -1)) {
        const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
        return luaL_error(L, "no writable property '%s' in class '%s'", key, lua_tostring(L, lua_upvalueindex(2)));
    }
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
}

void push_dispatcher(lua_State* L, lua_CFunction entry, const std::string& name, const void* owner,
                     std::unique_ptr<Overload> overload) {
    void* memory = lua_newuserdata(L, sizeof(Function));
    Function* function = new (memory) Function{name, owner, {}};
    function->overloads.push_back(std::move(overload));
    // This metatable carries function_gc; without it the overloads would never be destroyed.
    rawget_key(L, LUA_REGISTRYINDEX, &kFunctionMetaKey);
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, entry, 1);
}

// The Function behind the closure at `index` when it is one of ours for `owner`.
Function* own_function(lua_State* L, int index, lua_CFunction entry, const void* owner) {
    // The entry point is compared first, because only closures made with it are known to hold a
    // Function in upvalue 1. Nil, script functions and another owner's functions all give null.
    if (lua_tocfunction(L, index) != entry || !lua_getupvalue(L, index, 1)) return nullptr;
    Function* function = static_cast<Function*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return function && function->owner == owner ? function : nullptr;
}

}  // namespace

// Prefers the registered name, then the demangled C++ name, then the raw type name. The demangled
// text is allocated with malloc, hence std::free.
std::string class_name(const ClassInfo& info) {
    if (!info.name.empty()) return info.name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : info.type->name();
}

lua_State* main_thread(lua_State* L) {
    rawget_key(L, LUA_REGISTRYINDEX, &kMainThreadKey);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    // Falls back to the given thread when open has not run in this state.
    return main ? main : L;
}

Instance* instance_at(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    rawget_key(L, -1, &kClassKey);
    const bool ours = lua_islightuserdata(L, -1);
    // Both pushed values are dropped before index is used again, so a relative index still points
    // at the same value.
    lua_pop(L, 2);
    return ours ? static_cast<Instance*>(lua_touserdata(L, index)) : nullptr;
}

namespace {
// Searches depth first in the order the bases were listed, so the first path found counts even if
// another is shorter. The pointer is converted at every step, as a base part may lie at a
// different address. A direct base gives distance 1, its own base 2.
void* up_cast(const ClassInfo& from, void* ptr, const ClassInfo& target, int& distance) {
    for (const auto& base : from.bases) {
        void* p = base.up(ptr);
        if (base.info == &target) {
            distance = 1;
            return p;
        }
        if (void* found = up_cast(*base.info, p, target, distance)) {
            ++distance;
            return found;
        }
    }
    return nullptr;
}
}  // namespace

// Gives null when the object's class does not derive from target. The distance serves as overload
// cost, so nearer classes win.
void* cast_instance(const Instance& instance, const ClassInfo& target, int& distance) {
    distance = 0;
    if (instance.cls == &target) return instance.ptr;
    return up_cast(*instance.cls, instance.ptr, target, distance);
}

// Leaves the metatable on the stack only when it returns true; after false there is nothing to
// pop.
bool push_metatable(lua_State* L, const ClassInfo& info) {
    rawget_key(L, LUA_REGISTRYINDEX, &info);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

const ClassInfo* most_derived(lua_State* L, const ClassInfo* info, void*& ptr) {
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const auto& derived : info->derived) {
            // The derived list lives in C++ and may name classes this state has not registered,
            // which have no metatable to use here.
            if (!push_metatable(L, *derived.info)) continue;
            lua_pop(L, 1);
            // A null result means the object is not of that class. On success ptr moves along with
            // info, and the search restarts from the derived class's own list.
            if (void* p = derived.down(ptr)) {
                info = derived.info;
                ptr = p;
                deeper = true;
                break;
            }
        }
    }
    return info;
}

void throw_unregistered(lua_State* L, const ClassInfo& info) {
    throw CastError(L, "unable to make cast from unregistered class " + class_name(info));
}

// Expects the new reference on top of the stack. Its environment becomes a table holding the
// owner, so the collector keeps the owner as long as the reference lives.
void keep_alive(lua_State* L, int owner) {
    owner = absolute(L, owner);
    static_cast<Instance*>(lua_touserdata(L, -1))->anchored = true;
    lua_createtable(L, 1, 0);
    lua_pushvalue(L, owner);
    lua_rawseti(L, -2, 1);
    lua_setfenv(L, -2);
}

void add_overload(lua_State* L, int table, const char* name, const void* owner,
                  std::unique_ptr<Overload> overload) {
    table = absolute(L, table);
    lua_getfield(L, table, name);
    Function* existing = own_function(L, -1, &dispatch, owner);
    lua_pop(L, 1);
    // The pointer outlives the pop because the table still holds the closure.
    if (existing) {
        existing->overloads.push_back(std::move(overload));
        return;
    }
    push_dispatcher(L, &dispatch, name, owner, std::move(overload));
    // Replaces whatever else had the name, in this table only: a derived class's first definition
    // hides all overloads copied from its base.
    lua_setfield(L, table, name);
}

// Constructors sit in __call of the class table's metatable, which is what makes Circle(2) reach
// construct.
void add_constructor(lua_State* L, int classTable, const std::string& className,
                     std::unique_ptr<Overload> overload) {
    lua_getmetatable(L, classTable);
    lua_getfield(L, -1, "__call");
    Function* existing = own_function(L, -1, &construct, nullptr);
    lua_pop(L, 1);
    if (existing) {
        existing->overloads.push_back(std::move(overload));
    } else {
        push_dispatcher(L, &construct, className, nullptr, std::move(overload));
        lua_setfield(L, -2, "__call");
    }
    lua_pop(L, 1);
}

void register_class(lua_State* L, ClassInfo& info, const char* name) {
    info.name = name;
    // Registering a class again in the same state keeps its tables and everything bound so far.
    if (!push_metatable(L, info)) {
        lua_newtable(L);  // the metatable
        lua_pushlightuserdata(L, &info);
        rawset_key(L, -2, &kClassKey);
        lua_newtable(L);
        // One table serves as both member list and __index, so methods resolve without a C call
        // until enable_properties replaces __index.
        lua_pushvalue(L, -1);
        rawset_key(L, -3, &kMembersKey);
        lua_setfield(L, -2, "__index");
        lua_newtable(L);
        rawset_key(L, -2, &kGettersKey);
        lua_newtable(L);
        // The setters table is also newindex's first upvalue, so setters added later are seen.
        lua_pushvalue(L, -1);
        rawset_key(L, -3, &kSettersKey);
        lua_pushstring(L, name);
        lua_pushcclosure(L, &newindex, 2);
        lua_setfield(L, -2, "__newindex");
        lua_pushcfunction(L, &instance_gc);
        lua_setfield(L, -2, "__gc");
        lua_pushvalue(L, -1);
        rawset_key(L, LUA_REGISTRYINDEX, &info);
    }
    lua_pop(L, 1);

    // The class table scripts call to construct objects.
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    // An existing global table is reused; any other value under the name is replaced.
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }
    lua_pop(L, 1);
}

// Leaves exactly one table on the stack, or throws CastError when the class is not registered in
// this state.
void push_class_table(lua_State* L, const ClassInfo& info, Table which) {
    if (!push_metatable(L, info)) throw_unregistered(L, info);
    if (which == Table::Metatable) return;
    const void* key = which == Table::Members ? &kMembersKey : which == Table::Getters ? &kGettersKey : &kSettersKey;
    rawget_key(L, -1, key);
    lua_remove(L, -2);
}

void enable_properties(lua_State* L, const ClassInfo& info) {
    push_metatable(L, info);
    lua_getfield(L, -1, "__index");
    const bool plain = lua_istable(L, -1);
    lua_pop(L, 1);
    // Done once: afterwards __index is a function and the test fails. The closure shares the live
    // tables, so later methods and getters still show up.
    if (plain) {
        push_class_table(L, info, Table::Members);
        push_class_table(L, info, Table::Getters);
        lua_pushcclosure(L, &index_with_properties, 2);
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
}

// Copies entries instead of linking tables, so what is added to the base afterwards does not reach
// the derived class. Names already present are kept, hence the first listed base wins a conflict.
void inherit(lua_State* L, const ClassInfo& derived, const ClassInfo& base) {
    if (!push_metatable(L, base)) throw_unregistered(L, base);
    lua_pop(L, 1);
    bool properties = false;
    for (Table which : {Table::Members, Table::Getters, Table::Setters, Table::Metatable}) {
        push_class_table(L, derived, which);
        push_class_table(L, base, which);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // The type is tested first because lua_tostring would turn a number key into a string
            // in place and confuse lua_next.
            const bool reserved = lua_type(L, -2) != LUA_TSTRING ||
                                  (which == Table::Metatable &&
                                   (std::string(lua_tostring(L, -2)) == "__index" ||
                                    std::string(lua_tostring(L, -2)) == "__newindex" ||
                                    std::string(lua_tostring(L, -2)) == "__gc"));
            if (which == Table::Getters) properties = true;
            if (!reserved) {
                lua_pushvalue(L, -2);
                // The stack is derived, base, key, value, key copy, which puts the derived table
                // at -5; two pushes from the four-value state put it at -6 below.
                lua_rawget(L, -5);
                const bool defined = !lua_isnil(L, -1);
                lua_pop(L, 1);
                if (!defined) {
                    lua_pushvalue(L, -2);
                    lua_pushvalue(L, -2);
                    lua_rawset(L, -6);
                }
            }
            // Drops the value but leaves the key, which lua_next needs to continue.
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
    }
    if (properties) enable_properties(L, derived);
}

int call_global(lua_State* L) {
    lua_pushvalue(L, 1);
    // May run an __index metamethod of the globals, which is why this function itself runs inside
    // the protected call.
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_replace(L, 1);
    // With a name and two arguments the top is 3, so 2 are passed. The call removes function and
    // arguments, leaving only results to count.
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

}  // namespace detail

void open(lua_State* L) {
    // Stores the calling thread as the one main_thread returns, so pass the main state rather than
    // a coroutine.
    lua_pushthread(L);
    detail::rawset_key(L, LUA_REGISTRYINDEX, &detail::kMainThreadKey);
    lua_newtable(L);
    lua_pushcfunction(L, &detail::function_gc);
    lua_setfield(L, -2, "__gc");
    detail::rawset_key(L, LUA_REGISTRYINDEX, &detail::kFunctionMetaKey);
}

void set_pcall_callback(lua_CFunction handler) { detail::g_pcallCallback = handler; }
lua_CFunction pcall_callback() { return detail::g_pcallCallback; }

Object globals(lua_State* L) { return Object(L, LUA_GLOBALSINDEX); }

Object newtable(lua_State* L) {
    lua_newtable(L);
    Object table(L, -1);
    lua_pop(L, 1);
    return table;
}

}  // namespace Bind
