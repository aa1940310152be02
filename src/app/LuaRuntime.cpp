/*
 * Owns the main Lua state, loads and runs scripts on the current one, and turns errors and values
 * into log text. Lua_CreateState must come first, as running a file or a string does nothing while
 * the current state is null. Failures meet in Lua_ErrorHandler, which logs the message and then
 * the trace from Lua_StackTrace. The trace renders locals through ValueText, which recurses into
 * tables and coroutines under shared depth and size limits. Script runs and traces take the same
 * lock.
 */
#include "app/LuaRuntime.h"

#include <unistd.h>

#include <sstream>
#include <vector>

#include "app/LuaThread.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/PackedTextures.h"
#include "foundation/StringUtils.h"
#include "lualib.h"

lua_State* Lua_MainState = nullptr;
lua_State* Lua_CurrentState = nullptr;
// Recursive because one thread takes it again: Lua_DoString holds it while a failure goes through
// Lua_ErrorHandler into Lua_StackTrace.
std::recursive_mutex Lua_ScriptLock;

namespace {

// Limits that keep the error handler's texts finite: nesting of tables and
// threads, characters of one value's text, levels of one trace.
constexpr int kMaxDepth = 6;
constexpr std::size_t kMaxValueText = 4096;
constexpr int kMaxTraceLevels = 64;

// Lua calls this for an error raised outside any protected call, and the process ends here.
int Lua_Panic(lua_State* L) {
    Lua_ErrorHandler(L);
    // No static destructors: other threads may still be running.
    _exit(1);
}

std::string IndentInnerLines(const std::string& text) { return PrefixLines(text, "  ", true); }

std::string PointerText(const void* p) {
    std::ostringstream out;
    out << p;
    return out.str();
}

// Cuts an over-long text at a character boundary and marks the cut.
std::string Capped(std::string text) {
    if (text.size() <= kMaxValueText) return text;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character starts at
    // 4095, the byte at 4096 is such a byte, so the cut steps back to 4095 and drops the whole
    // character.
    std::size_t cut = kMaxValueText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "...";
}

// Tables (and threads) being rendered on this thread, outermost first: the
// nesting depth and the cycle guard of every text, also across Describe.
thread_local std::vector<const void*> t_renderPath;

// Ties the push to a scope, so the path is restored on every way out, exceptions included.
class RenderScope {
public:
    explicit RenderScope(const void* p) { t_renderPath.push_back(p); }
    ~RenderScope() { t_renderPath.pop_back(); }
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;
};

// True when six values are already being rendered or this one is among them. A table t whose field
// self is t itself comes out as { "self" = {...}}.
bool CutShort(const void* p) {
    if (t_renderPath.size() >= kMaxDepth) return true;
    for (const void* q : t_renderPath)
        if (q == p) return true;
    return false;
}

// Declared ahead because TableText and ValueText call each other.
std::string ValueText(lua_State* L, int index);

// tostring(value); its look-up may fail (an __index of the globals) as the call may.
int CallToString(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "tostring");
    // Moves the function below the value, which arrived alone at index 1, as lua_call expects.
    lua_insert(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// "tostring" in protected mode; empty when it fails.
std::string ToStringText(lua_State* L, int index) {
    if (!lua_checkstack(L, 3)) return "";
    // A relative index would point elsewhere after the pushes below, so it is made absolute: with
    // five values on the stack, -1 becomes 5. Pseudo-indices do not depend on the top and stay as
    // they are.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    lua_pushcfunction(L, &CallToString);
    lua_pushvalue(L, index);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        // The failed call left its error value in place of a result, and the caller's stack must
        // come back unchanged.
        lua_pop(L, 1);
        return "";
    }
    std::size_t size = 0;
    // Null when tostring returned something that is neither a string nor a number.
    const char* text = lua_tolstring(L, -1, &size);
    std::string out = text ? std::string(text, size) : std::string();
    lua_pop(L, 1);
    return IndentInnerLines(out);
}

// Needs an absolute index, since lua_next uses it while keys and values lie above the table;
// ValueText converts it beforehand.
std::string TableText(lua_State* L, int index) {
    const void* table = lua_topointer(L, index);
    if (CutShort(table)) return "{...}";
    if (!lua_checkstack(L, 4)) return "{...}";
    RenderScope scope(table);

    std::vector<std::string> pieces;
    std::size_t total = 0;
    lua_pushnil(L);
    while (lua_next(L, index)) {
        // Checked before each further entry, so one entry may overshoot the limit before the walk
        // stops. Ending early leaves both key and value on the stack, hence two pops instead of
        // the usual one.
        if (total > kMaxValueText) {
            lua_pop(L, 2);
            pieces.push_back("...");
            break;
        }
        // The key must keep its type or lua_next loses its place. Calling lua_tolstring on a
        // numeric key would turn it into a string, so ValueText does that only for real strings
        // and sends numbers through a copy.
        std::string piece = ValueText(L, -2);
        if (!piece.empty()) piece += " = ";
        piece += ValueText(L, -1);
        if (piece.empty()) piece = "?";
        total += piece.size();
        pieces.push_back(std::move(piece));
        // Drops the value only; the key stays for the next lua_next.
        lua_pop(L, 1);
    }

    std::string body;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string& piece = pieces[i];
        if (i + 1 < pieces.size()) piece += ",";
        const std::size_t lastBreak = body.rfind('\n');
        const std::size_t lastLine = lastBreak == std::string::npos ? body.size() : body.size() - lastBreak - 1;
        const std::size_t firstLine = std::min(piece.find('\n'), piece.size());
        // Wraps when the current last line plus the first line of the piece pass 100 characters:
        // 70 and 30 stay together, 70 and 31 break. An empty last line never breaks, which avoids
        // a blank line at the start.
        body += (lastLine + firstLine > 100 && lastLine != 0) ? "\n" : " ";
        body += piece;
    }
    if (body.find('\n') == std::string::npos) return "{" + body + "}";
    return "{\n  " + IndentInnerLines(body) + "\n}";
}

std::string ThreadText(lua_State* L, int index) {
    lua_State* coroutine = lua_tothread(L, index);
    if (coroutine == Lua_MainState) return "Main thread";
    // An empty text makes the trace leave out the local that holds this coroutine.
    if (CutShort(coroutine)) return "";
    RenderScope scope(coroutine);
    LuaThread* thread = nullptr;
    {
        // The coroutine is made current only for the lookup; the inner block ends before Describe
        // runs.
        LuaCurrentStateScope current(coroutine);
        thread = CurrentLuaThread();
    }
    return thread ? thread->Describe() + " = " + PointerText(thread) : "";
}

std::string ValueText(lua_State* L, int index) {
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    switch (lua_type(L, index)) {
        case LUA_TNONE:
            return "";
        case LUA_TNIL:
            return "nil";
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, index, &size);
            // Capped before quoting, so the closing quote survives a cut.
            return "\"" + IndentInnerLines(Capped(std::string(text, size))) + "\"";
        }
        case LUA_TTABLE:
            return TableText(L, index);
        case LUA_TTHREAD:
            return ThreadText(L, index);
        case LUA_TFUNCTION: {
            const std::string text = ToStringText(L, index);
            return text.empty() ? text : "[" + text + "]";
        }
        // Numbers, booleans and userdata go through the script-visible tostring, so a __tostring
        // metamethod decides the text.
        default:
            return ToStringText(L, index);
    }
}

// Values of a state that cannot run code (a failed or suspended coroutine)
// are rendered on the main state.
lua_State* RenderState(lua_State* L) {
    return lua_status(L) == 0 || !Lua_MainState ? L : Lua_MainState;
}

// Set while Lua_StackTrace looks up the current thread. An error in that lookup reports through
// the handler and starts another trace, which would otherwise repeat the lookup without end.
thread_local bool t_inThreadLookup = false;

}  // namespace

// Pushes the compiled chunk and returns 0, or pushes an error message and returns the Lua error
// code. A pack entry wins over files on disk, and there an existing localised file wins over the
// plain path.
int LoadScriptChunk(lua_State* L, const std::string& path) {
    PackedTextures& packs = PackedTextures::Instance();
    if (packs.IsLoaded()) {
        if (const PackedSpan entry = packs.Find(path))
            return luaL_loadbuffer(L, entry.data, static_cast<std::size_t>(entry.size), path.c_str());
    }
    const std::string localised = LocalisedName(path);
    const std::string& chosen = !localised.empty() && FileExists(localised) ? localised : path;
    const std::string onDisk = ResolveDiskPath(chosen);
    // When the path does not resolve, the unresolved name still goes to luaL_loadfile, which then
    // supplies the error message.
    return luaL_loadfile(L, onDisk.empty() ? chosen.c_str() : onDisk.c_str());
}

void Lua_LogLine(const std::string& text) { LogMessage(text); }

void Lua_CreateState() {
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    Lua_MainState = luaL_newstate();
    Lua_CurrentState = Lua_MainState;
    luaL_openlibs(Lua_MainState);
    Bind::open(Lua_MainState);
    // Replaces the panic function that luaL_newstate installed.
    lua_atpanic(Lua_MainState, &Lua_Panic);
    Bind::set_pcall_callback(&Lua_ErrorHandler);
}

void Lua_RunFile(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    lua_State* L = Lua_CurrentState;
    if (!L) return;
    if (LoadScriptChunk(L, path) != 0) {
        Lua_ReportError(L, "LUA: Compile error. File: " + path);
        lua_pop(L, 1);
        return;
    }
    // Inside a running script the error belongs to the enclosing script call.
    lua_Debug ar;
    // Level 0 exists only while some function is active on this state.
    if (lua_getstack(L, 0, &ar)) {
        lua_call(L, 0, 0);
        return;
    }
    // Run directly by engine code: the error ends the process once the handler
    // has logged it, with the trace of the failing stack (which the panic
    // function would no longer see).
    lua_pushcfunction(L, &Lua_ErrorHandler);
    // Puts the handler under the chunk. With no arguments the chunk is on top, so -2 in the
    // lua_pcall names the handler.
    lua_insert(L, -2);
    if (lua_pcall(L, 0, 0, -2) != 0) _exit(1);
    lua_pop(L, 1);
}

void Lua_DoString(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    lua_State* L = Lua_CurrentState;
    if (!L) return;
    // LUA_MULTRET leaves an unknown number of results and a failure leaves an error value; going
    // back to this height clears either. Unlike in Lua_RunFile, an error here is logged and the
    // program goes on.
    const int top = lua_gettop(L);
    if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
        Lua_ReportError(L, "LUA: DoString call error (" + text + ")");
    lua_settop(L, top);
}

// Null becomes an empty script, since a std::string must not be built from a null pointer.
void Lua_DoString(const char* text) { Lua_DoString(std::string(text ? text : "")); }

// Expects the error value on top of L and leaves it there for the caller to remove. With a null L
// only the text is logged.
void Lua_ReportError(lua_State* L, const std::string& text) {
    if (!text.empty()) Lua_LogLine(text);
    if (L) Lua_ErrorHandler(L);
}

void Lua_ReportCallError(lua_State* L, const char* name, const char* what) {
    Lua_ReportError(L, std::string("LUA: Error in call ") + name + ": " + what);
}

// Serves both as the handler of a lua_pcall and as a plain call from Lua_ReportError. The stack
// ends as it began, so returning 1 hands back the original error value. An error that is neither
// string nor number, such as a table, logs an empty message before the trace.
int Lua_ErrorHandler(lua_State* L) {
    std::string message;
    if (lua_gettop(L) > 0 && (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)) {
        lua_pushvalue(L, -1);  // a copy, so that a number error value stays a number
        std::size_t size = 0;
        const char* text = lua_tolstring(L, -1, &size);
        message.assign(text, size);
        lua_pop(L, 1);
    }
    Lua_LogLine(PrefixLines(message, "  ", false));
    Lua_LogLine("LUA Stack Trace:\n" + PrefixLines(Lua_StackTrace(L, true), "  ", false) + "\n------");
    return 1;
}

std::string Lua_StackTrace(lua_State* L, bool withLocals) {
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    lua_State* work = RenderState(L);
    std::string text;
    lua_Debug ar;
    for (int level = 0; lua_getstack(L, level, &ar) && lua_getinfo(L, "Sln", &ar); ++level) {
        if (!text.empty()) text += "\n";
        // Levels 0 to 63 are written out, and a level 64 becomes the closing dots.
        if (level == kMaxTraceLevels) {
            text += "...";
            break;
        }
        text += ar.short_src;
        if (ar.currentline >= 0) text += "(" + std::to_string(ar.currentline) + ")";
        text += ": ";
        if (ar.name) text += ar.name;
        // Without stack room on both states the level keeps its heading line and loses only its
        // locals.
        if (!withLocals || !lua_checkstack(L, 2) || !lua_checkstack(work, 2)) continue;

        std::string locals;
        for (int i = 1;; ++i) {
            const char* name = lua_getlocal(L, &ar, i);
            if (!name) break;
            // lua_getlocal pushed the value on L. Moving it to the rendering state lets the single
            // pop below balance both stacks.
            if (work != L) lua_xmove(L, work, 1);
            const std::string value = Capped(ValueText(work, -1));
            lua_pop(work, 1);
            // Values without a text, such as a coroutine with no LuaThread, are left out.
            if (value.empty()) continue;
            if (!locals.empty()) locals += "\n";
            locals += std::string(name) + " = " + value;
        }
        if (!locals.empty()) text += "\n" + PrefixLines(locals, "  > ", false);
    }

    // The lookup calls into the state and may itself fail and report.
    if (!t_inThreadLookup) {
        t_inThreadLookup = true;
        LuaThread* thread = CurrentLuaThread();
        t_inThreadLookup = false;
        if (thread) {
            if (!text.empty()) text += "\n";
            text += "In " + thread->Describe() + " = " + PointerText(thread);
        }
    }
    return text;
}

std::string Lua_ValueToText(const Bind::Object& value) {
    if (!value.is_valid()) return "";
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    // Prefers the current state and falls back to the one the value belongs to, so it also works
    // when no state is current.
    lua_State* L = RenderState(Lua_CurrentState ? Lua_CurrentState : value.state());
    if (!lua_checkstack(L, 1)) return "";
    value.push(L);
    std::string text = Capped(ValueText(L, -1));
    lua_pop(L, 1);
    return text;
}

// The functions from here on fix the script function's name or the argument and result types,
// keeping the template out of the calling code.
void CallLuaFunctionWithString(const char* name, const std::string& text) {
    CallLuaFunction<void>(name, text);
}

bool CallLuaFunctionWithStringBool(const char* name, const std::string& text) {
    return CallLuaFunction<bool>(name, text);
}

std::string CallLuaGetCurrentTutorialState(const std::string& faerieName) {
    return CallLuaFunction<std::string>("GetCurrentTutorialState", faerieName);
}

void CallLuaStartLevelBGM(int level) { CallLuaFunction<void>("StartLevelBGM", level); }

bool CallLuaOnFinishEndCard() { return CallLuaFunction<bool>("OnFinishEndCard"); }

// Level 0 asks getfenv for the global environment of the running Lua thread.
Bind::Object CallLuaGetfenv() { return CallLuaFunction<Bind::Object>("getfenv", 0); }
