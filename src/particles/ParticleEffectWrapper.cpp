/*
 * Guards an effect copy so that finished or absent effects are left alone by Update, Draw and
 * SetPosition, and keeps lists of such handles. Kill just raises the flag; the entry leaves its
 * list at the next EffectList_Update, while a handle held elsewhere stays valid.
 */
#include "particles/ParticleEffectWrapper.h"

#include <algorithm>

#include "particles/EffectLibrary.h"

ParticleEffectWrapper::ParticleEffectWrapper(const std::string& name, const FPoint& position)
    : effect_(EffectLibrary::Instance().Copy(name)), position_(position)
{
    // Must come before Reset, which hands the position to the emitters.
    if (!effect_->finished)
        effect_->SetPosition(position);
    effect_->Reset();
}

void ParticleEffectWrapper::Update(float dt)
{
    if (!IsFinished())
        effect_->Update(dt);
}

void ParticleEffectWrapper::Draw()
{
    if (!IsFinished())
        effect_->Draw();
}

void ParticleEffectWrapper::SetPosition(const FPoint& position)
{
    if (!IsFinished())
        effect_->SetPosition(position);
}

void ParticleEffectWrapper::Finish()
{
    if (effect_)
        effect_->Finish();
}

void ParticleEffectWrapper::Kill()
{
    if (effect_)
        effect_->finished = true;
}

void ParticleEffectWrapper::Restart()
{
    if (!effect_)
        return;
    if (!effect_->finished)
        effect_->SetPosition(position_);
    effect_->Reset();
    // Reset updates through ParticleEffect itself; this virtual call also reaches a derived
    // class's override.
    effect_->Update(0.0f);
}

std::shared_ptr<ParticleEffectWrapper> EffectList_Add(EffectList& list, const std::string& name,
                                                      const FPoint& position)
{
    list.push_back(std::make_shared<ParticleEffectWrapper>(name, position));
    return list.back();
}

void EffectList_Update(EffectList& list, float dt)
{
    // remove_if calls the predicate once per entry and keeps the order of the survivors, so each
    // effect advances by dt exactly once.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [dt](const std::shared_ptr<ParticleEffectWrapper>& entry) {
                                  entry->Update(dt);
                                  return entry->IsFinished();
                              }),
               list.end());
}

void EffectList_Draw(EffectList& list)
{
    for (const auto& entry : list)
        entry->Draw();
}

void EffectList_KillAll(EffectList& list)
{
    for (const auto& entry : list)
        entry->Kill();
}

void EffectList_FinishAll(EffectList& list)
{
    for (const auto& entry : list)
        entry->Finish();
}
