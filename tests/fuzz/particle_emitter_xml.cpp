// Version-2 emitters read from a "ParticleSystem" element, written back and
// read again, then run for a few steps.

#include <string>
#include <tinyxml.h>

#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "particles/BinaryStream.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    TiXmlDocument document;
    // The parse result goes unchecked: the root element alone decides, so text that fails partway
    // still runs if it left one.
    Xml::ParsePaddedText(document, input);
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return 0;
    ParticleSystemVer2 emitter;
    FUZZ_CHECK(emitter.ReadXml(root));

    TiXmlElement written("ParticleSystem");
    emitter.WriteXml(&written);
    ParticleSystemVer2 again;
    FUZZ_CHECK(again.ReadXml(&written));

    BinaryWriter writer;
    again.WriteBinary(writer);
    BinaryReader reader(writer.Buffer());
    ParticleSystemVer2 fromBinary;
    FUZZ_CHECK(fromBinary.ReadBinary(reader));
    // Nothing left over means ReadBinary took exactly the bytes WriteBinary put out; a field
    // written but not read would show here.
    FUZZ_CHECK(reader.Remaining() == 0);

    again.Reset();
    FUZZ_CHECK(again.Particles().size() <= std::size_t(kMaxParticles));
    // Four steps of 0.25 make 1.0 in all; no check follows, so a fault must show inside Update
    // itself.
    for (int i = 0; i < 4; ++i)
        again.Update(0.25f);
    return 0;
}
