#include "game/field/features/EffectInstance.h"

#include "particles/EffectLibrary.h"

void EffectInstance::Update(float dt)
{
    if (!effect)
        return;
    effect->Update(scale * dt);
    if (effect->finished)
        effect.reset();
}

void EffectInstance::Stop() { effect.reset(); }

void EffectInstance::Draw()
{
    if (effect)
        effect->Draw();
}

namespace EffectHolder {

void SetEffect(const std::string& name, EffectInstance& slot)
{
    slot.Stop();
    slot.name = name;
    EffectLibrary& library = EffectLibrary::Instance();
    // GetEffect logs a missing name; Copy would hand back an empty effect.
    if (!library.GetEffect(name))
        return;
    // Copied under the library's lock: loader threads may be reading files.
    std::unique_ptr<ParticleEffect> copy = library.Copy(name);
    if (!copy || copy->Emitters().empty())
        return;
    copy->SetPosition(slot.position);
    copy->Reset();
    slot.effect = std::move(copy);
}

}  // namespace EffectHolder

std::string PrependChar(const std::string& s, char c)
{
    std::string result;
    result.reserve(s.size() + 1);
    result += c;
    result += s;
    return result;
}
