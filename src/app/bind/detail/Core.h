#pragma once

// Internal machinery of the binding layer: class records, the userdata that
// carries a C++ object, overloaded functions and their dispatch.

#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "lauxlib.h"
#include "lua.h"

namespace Bind {
namespace detail {

// What the layer knows of one C++ class. One record per type for the whole
// process; which states registered it lives in each state's registry.
struct ClassInfo {
    explicit ClassInfo(const std::type_info& t) : type(&t) {}

    struct Base {
        ClassInfo* info;
        void* (*up)(void*);  // derived pointer to base pointer
    };
    struct Derived {
        ClassInfo* info;
        void* (*down)(void*);  // base pointer to derived pointer, null when it is not one
    };

    const std::type_info* type;
    std::string name;  // the script name of the latest registration
    std::vector<Base> bases;
    std::vector<Derived> derived;  // only for polymorphic bases
};

template <class T>
ClassInfo& class_info() {
    static ClassInfo info(typeid(T));
    return info;
}

// The script or engine name of a class: its registered name, else the C++ name.
std::string class_name(const ClassInfo& info);

// Head of every userdata that holds a C++ object.
struct Instance {
    Instance(void* p, const ClassInfo* c) : ptr(p), cls(c) {}
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // The owner when the script holds the object by std::shared_ptr.
    virtual const std::shared_ptr<void>* shared() const { return nullptr; }
    // True when the object lives exactly as long as this script value.
    virtual bool owned() const { return false; }
    // True when the object dies with a script value: its own, or the one a
    // reference keeps alive (see keep_alive).
    bool script_bound() const { return owned() || anchored; }

    void* ptr;             // the object, as a pointer to `cls`'s type
    const ClassInfo* cls;  // the most-derived registered class known
    bool anchored = false;  // a reference that keeps its owner alive
};

// An object the engine owns; the script only refers to it.
struct RefInstance final : Instance {
    using Instance::Instance;
};

struct SharedInstance final : Instance {
    SharedInstance(void* p, const ClassInfo* c, std::shared_ptr<void> h)
        : Instance(p, c), holder(std::move(h)) {}
    const std::shared_ptr<void>* shared() const override { return &holder; }
    bool owned() const override { return true; }
    std::shared_ptr<void> holder;
};

template <class T>
struct ValueInstance final : Instance {
    template <class... A>
    explicit ValueInstance(const ClassInfo* c, A&&... args)
        : Instance(nullptr, c), value(std::forward<A>(args)...) {
        ptr = &value;
    }
    bool owned() const override { return true; }
    T value;
};

// The instance at the stack index, or null when the value is not one of ours.
Instance* instance_at(lua_State* L, int index);
// The instance's object as a pointer to `target`, or null when it is not one.
// `distance` counts the base-class steps taken.
void* cast_instance(const Instance& instance, const ClassInfo& target, int& distance);
// Pushes the class's metatable; false (nothing pushed) when `L` has not registered it.
bool push_metatable(lua_State* L, const ClassInfo& info);
// Walks down from `info` to the most-derived class registered in `L` that the
// object really is, adjusting `ptr` on the way.
const ClassInfo* most_derived(lua_State* L, const ClassInfo* info, void*& ptr);
[[noreturn]] void throw_unregistered(lua_State* L, const ClassInfo& info);

// Builds instance H in a new userdata on top of the stack.
template <class H, class... A>
void push_instance(lua_State* L, const ClassInfo& info, A&&... args) {
    if (!push_metatable(L, info)) throw_unregistered(L, info);
    void* memory = lua_newuserdata(L, sizeof(H));
    static_assert(alignof(H) <= alignof(double), "userdata memory is aligned for double only");
    new (memory) H(std::forward<A>(args)...);
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
}

// Makes the instance on top of the stack keep the value at `owner` alive.
void keep_alive(lua_State* L, int owner);

// One signature of an overloaded function.
struct Overload {
    virtual ~Overload() = default;
    // Number of script arguments taken.
    virtual int arity() const = 0;
    // Cost of converting the arguments at 1..arity (0 exact), or -1 when they do not fit.
    virtual int match(lua_State* L) const = 0;
    // Runs the function; returns the number of results pushed.
    virtual int call(lua_State* L) const = 0;
    // Lists the parameter types, for the no-match message.
    virtual std::string signature() const = 0;

    bool yields = false;
};

// Stores `overload` under `name` in the table at the absolute index `table`:
// joins the function already there when it was defined for the same `owner`,
// replaces anything else (an inherited method, for instance).
void add_overload(lua_State* L, int table, const char* name, const void* owner,
                  std::unique_ptr<Overload> overload);
// The same for the constructors called through the class table.
void add_constructor(lua_State* L, int classTable, const std::string& className,
                     std::unique_ptr<Overload> overload);

// Creates the class's tables in `L` (once) and its global class table.
void register_class(lua_State* L, ClassInfo& info, const char* name);
// Copies what the base defined into the derived class, where not defined yet.
void inherit(lua_State* L, const ClassInfo& derived, const ClassInfo& base);
// Pushes one of the class's member tables.
enum class Table { Members, Getters, Setters, Metatable };
void push_class_table(lua_State* L, const ClassInfo& info, Table which);
// Switches the class's __index to the property-aware form.
void enable_properties(lua_State* L, const ClassInfo& info);

lua_State* main_thread(lua_State* L);

// Calls the global named by the first argument with the others and returns all
// its results; the look-up may run the globals' __index.
int call_global(lua_State* L);

}  // namespace detail
}  // namespace Bind
