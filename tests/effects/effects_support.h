#pragma once
// Effects whose emitters only count: prototypes built in the library by hand,
// so the owners' rules show without particles.

#include <filesystem>
#include <memory>
#include <string>

#include "particles/AbstractParticleSystem.h"
#include "particles/EffectLibrary.h"
#include "foundation/Log.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace effectstest {

// A fresh working folder with the log in it while it lives; the library is
// emptied at both ends.
class WorkFolder {
public:
    WorkFolder() : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        EffectLibrary::Instance().Clear();
    }
    ~WorkFolder()
    {
        EffectLibrary::Instance().Clear();
        Log::Instance().Close();
        std::filesystem::current_path(saved_);
    }
    const std::string& Path() const { return dir_.Path(); }

private:
    testsupport::TempFolder dir_{"vantorel-effects-"};
    std::filesystem::path saved_;
};

struct Counters {
    int alive = 0;  // emitters in existence
    int draws = 0;
    float updated = 0.0f; // seconds of updates received
};

inline Counters& Count()
{
    static Counters counters;
    return counters;
}

// Finished after lifetime seconds; never, when endless.
class CountingEmitter : public AbstractParticleSystem {
public:
    explicit CountingEmitter(float lifetime, bool endless) : AbstractParticleSystem(2), lifetime_(lifetime), endless_(endless)
    {
        ++Count().alive;
    }
    CountingEmitter(const CountingEmitter& other)
        : AbstractParticleSystem(other), lifetime_(other.lifetime_), endless_(other.endless_)
    {
        ++Count().alive;
    }
    ~CountingEmitter() override { --Count().alive; }

    std::unique_ptr<AbstractParticleSystem> Clone() const override { return std::make_unique<CountingEmitter>(*this); }
    void UploadResources() override {}
    void ReleaseResources() override {}
    bool ReadXml(const TiXmlElement*) override { return true; }
    bool ReadBinary(BinaryReader&) override { return true; }
    void WriteXml(TiXmlElement*) const override {}
    void WriteBinary(BinaryWriter&) const override {}
    void Reset() override { time_ = 0.0f; stopped_ = false; }
    void Update(float dt) override
    {
        time_ += dt;
        Count().updated += dt;
    }
    void Draw() override { ++Count().draws; }
    void DrawPlain() override {}
    bool IsFinished() const override { return stopped_ || (!endless_ && time_ >= lifetime_); }
    bool IsEndless() const override { return endless_; }
    void Finish() override { stopped_ = true; }
    void SetPosition(float x, float) override { x_ = x; }
    void SetAlpha(float) override {}
    void SetColor(float, float, float) override {}
    void SetKeyValue(const std::string&, unsigned, float) override {}
    int GetFrameWidth() const override { return 1; }
    int GetFrameHeight() const override { return 1; }

    float Time() const { return time_; }
    float X() const { return x_; }

private:
    float lifetime_;
    bool endless_;
    float time_ = 0.0f;
    float x_ = 0.0f;
    bool stopped_ = false;
};

// "Burst" (ends after 1 s), "Glow" (endless) and "Empty" (no emitters) in the
// library; the working folder must be writable.
inline void MakePrototypes()
{
    EffectLibrary& library = EffectLibrary::Instance();
    library.Clear();
    testsupport::WriteFile("counting.xml", "<Effects version='2'><Effect name='Burst'/><Effect name='Glow'/>"
                                           "<Effect name='Empty'/></Effects>");
    library.Load("counting.xml", "Common");
    library.Find("Burst")->AddEmitter(std::make_unique<CountingEmitter>(1.0f, false));
    library.Find("Glow")->AddEmitter(std::make_unique<CountingEmitter>(0.0f, true));
}

inline const CountingEmitter& EmitterOf(const ParticleEffect* effect)
{
    return static_cast<const CountingEmitter&>(*effect->Emitters().front());
}

} // namespace effectstest
