// A layered animation's "mults.xml" as it comes from the installation or a
// mod: the scene read at the widget's first upload, its table handed to the
// script, the objects advanced and given every command.

#include "app/LuaRuntime.h"
#include "foundation/foundation_bindings.h"
#include "fuzz/FuzzSupport.h"
#include "gui/ControllerManager.h"
#include "gui/LayeredAnimation.h"
#include "gui/layered_animation_bindings.h"
#include "lua.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = [] {
        Lua_CreateState();
        RegisterValueScriptClasses(Lua_MainState);
        RegisterLayeredAnimationScriptApi(Lua_MainState);
        fuzz::WriteWorkFile("mult.lua",
                            "function AnimationReset() end\n"
                            "function AnimationInit() end\n"
                            "function AnimationDo(dt) SetIdTextScene(8, 1, 2) end\n");
        return true;
    }();
    (void)prepared;

    fuzz::WriteWorkFile("mults.xml", fuzz::Bytes(data, size));
    {
        LayeredAnimation widget("Mult");
        widget.AcceptMessage(Message("Upload"));
        widget.AcceptMessage(Message("Play"));
        LayerSet* set = widget.GetSet();
        FUZZ_CHECK(set != nullptr);
        for (const auto& layer : set->layers) {
            FUZZ_CHECK(set->getLayer(layer->name) != nullptr);
            for (const auto& object : layer->objects) {
                FUZZ_CHECK(layer->getObject(object->name) != nullptr);
                for (const char* command : {"WrapH", "WrapV", "Additive", "Alpha", "Finish", "Reset", "Other"})
                    object->Command(command);
            }
        }
        Core::kernel.AttachPending();
        for (int i = 0; i < 3; ++i)
            Core::kernel.Update(0.1f);
        // A set may name itself after a script function and replace it: only answers are checked.
        FUZZ_CHECK(widget.QueryState(Message("GetCurrentScene")).getPublisher() == "SceneNumber");
    }
    Core::kernel.Update(0.1f);  // the player of the gone widget ends
    Core::kernel.Clear();
    // The input's chunk and tables are garbage now: collected before the next
    // input, which then finds the script state as this one did.
    lua_gc(Lua_MainState, LUA_GCCOLLECT, 0);
    return 0;
}
