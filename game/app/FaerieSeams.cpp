/*
 * Connects the faerie characters to code that knows them just through an interface or a hook. Two
 * file-level objects stand in for the current faerie: they keep no faerie pointer but ask
 * Faerie::GetCurrent() on each call, so a change of faerie needs no new installation and a call
 * without one does nothing. InstallFaerieSeams and RemoveFaerieSeams are a pair, while the field's
 * seam is a separate look-up that also takes the script lock.
 */
#include "game/app/FaerieSeams.h"

#include <mutex>

#include "app/LuaRuntime.h"
#include "app/ScriptRegistration.h"
#include "game/app/LoFaerie.h"
#include "game/app/MyApplication.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieOffers.h"
#include "game/field/FieldServices.h"
#include "game/widgets/TransitionHooks.h"

namespace {

class CurrentSceneFaerie : public SceneFaerie {
public:
    void SwitchWandOff() override
    {
        if (Faerie* faerie = Faerie::GetCurrent())
            faerie->wandShown = false;
    }
    void Draw() override
    {
        if (Faerie* faerie = Faerie::GetCurrent())
            faerie->Draw();
    }
};

// The field's controllers run without the script lock; every call takes it.
class FieldFaerie : public FieldCurrentFaerie {
public:
    bool IsShown() const override
    {
        // The mutex is recursive, so a thread that already holds the script lock can come through
        // here without blocking itself.
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        const Faerie* faerie = Faerie::GetCurrent();
        return faerie && faerie->IsShown();
    }
    void Hide(bool immediate, bool quiet) override
    {
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        if (Faerie* faerie = Faerie::GetCurrent())
            faerie->Hide(immediate, quiet);
    }
    void StopShowEffect() override
    {
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        if (Faerie* faerie = Faerie::GetCurrent())
            faerie->StopShowEffect();
    }
    void ReloadAnimations() override
    {
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        // Goes through the four elements by name and not just the current faerie; an element
        // without a faerie is skipped.
        for (const char* element : {"earth", "fire", "air", "water"})
            if (Faerie* faerie = Faerie::Find(element))
                faerie->ReloadAnimations();
    }
};

CurrentSceneFaerie sceneFaerie;
FieldFaerie fieldFaerie;

}  // namespace

void InstallFaerieFactory() { MyApplication::SetFaerieFactory(&Faerie::Create); }

void InstallFaerieSeams()
{
    SetSceneFaerie(&sceneFaerie);
    GetTransitionHooks().stopFaerieShowEffect = [] {
        if (Faerie* faerie = Faerie::GetCurrent())
            faerie->StopShowEffect();
    };
}

void RemoveFaerieSeams()
{
    SetSceneFaerie(nullptr);
    GetTransitionHooks().stopFaerieShowEffect = nullptr;
}

void InstallFaerieFieldSeam(FieldServices& services)
{
    services.currentFaerie = [] {
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        // The lock ends with this look-up, so the faerie may change before the caller uses the
        // pointer. That is why FieldFaerie looks it up again under its own lock.
        return Faerie::GetCurrent() ? static_cast<FieldCurrentFaerie*>(&fieldFaerie) : nullptr;
    };
}

void SetFaerieScriptRegistrars()
{
    Core::SetScriptRegistrar("DebuggingFaerie, Faerie", &RegisterFaerieScriptClass);
    for (const char* element : {"earth", "fire", "air", "water"}) {
        const std::string global = std::string(element) + "_faerie";
        // Capturing the bare pointer is enough, since it points to a string literal that lives as
        // long as the program. For "earth" the global is "earth_faerie".
        Core::SetScriptRegistrar(global, [element](lua_State* L) { RegisterFaerieGlobal(L, element); });
    }
}
