// Version-3 emitters, child emitters included, read from a "ParticleSystem"
// element, written back and read again, then run for a few steps.

#include <algorithm>
#include <string>
#include <tinyxml.h>

#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "particles/BinaryStream.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer3.h"

namespace {

// Particles alive at once in a run: four full emitters' worth.
constexpr std::size_t kRunParticles = 1200;

// The pool size a reset gives the emitter: a negative count reads as a huge one.
std::size_t PoolSize(const ParticleSystemVer3& emitter)
{
    return std::min<unsigned>(static_cast<unsigned>(emitter.numOfParticles), unsigned(kMaxParticles));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    TiXmlDocument document;
    Xml::ParsePaddedText(document, input);
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return 0;
    ParticleSystemVer3 emitter;
    FUZZ_CHECK(emitter.ReadXml(root));

    TiXmlElement written("ParticleSystem");
    emitter.WriteXml(&written);
    ParticleSystemVer3 again;
    FUZZ_CHECK(again.ReadXml(&written));
    FUZZ_CHECK(again.children.size() == emitter.children.size());

    BinaryWriter writer;
    again.WriteBinary(writer);
    BinaryReader reader(writer.Buffer());
    ParticleSystemVer3 fromBinary;
    FUZZ_CHECK(fromBinary.ReadBinary(reader));
    FUZZ_CHECK(reader.Remaining() == 0);
    FUZZ_CHECK(fromBinary.children.empty());

    // Nested pools multiply: run one level of children at most, and no more
    // particles at once than a guard-page replay can map (each running one
    // holds a dozen curves of its own; every block there takes its own pages).
    std::size_t carried = 0;
    for (const auto& child : again.children) {
        if (!child->children.empty())
            return 0;
        carried += PoolSize(*child);
    }
    if (PoolSize(again) * (1 + carried) > kRunParticles)
        again.children.clear();
    again.Reset();
    FUZZ_CHECK(again.Particles().size() <= std::size_t(kMaxParticles));
    for (int i = 0; i < 4; ++i)
        again.Update(0.25f);
    return 0;
}
