/*
 * Writes a small XML model and the PNG that textures it into the installation's "Models" folder.
 * Bands draws the picture in memory, kModel holds the XML as a literal, and WriteModelSamples
 * saves both. The two are tied by name: the material's texture entry must match the path under
 * which the picture is saved.
 */
#include "ModelSamples.h"

#include <filesystem>
#include <string>

#include "PictureWriters.h"

namespace sampledata {
namespace {

// Four bands of colour from top to bottom, so that a flipped v shows. Half
// transparent, so that a mesh drawn twice under alpha blending shows too.
Picture Bands()
{
    Picture p(16, 16, 0);
    const uint32_t colours[4] = {0x80E04030u, 0x8040C040u, 0x803060E0u, 0x80F0E060u};
    // Each band is four rows high: rows 0 to 3 take the first colour, rows 12 to 15 the last.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p.At(x, y) = colours[y / 4];
    return p;
}

const char* const kModel = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The sample model: a quad shared by two mesh nodes, one nested in the
     other below a plain node, and a spike bent by two bones. Every vertex of
     the spike has a bone: one without would be drawn at the origin. -->
<model name="sample">
  <meshes>
    <mesh id="quad" material="banded">
      <vertices count="4">
        <vertex x="-1" y="-1" z="0" nx="0" ny="0" nz="1" tu="0" tv="1"/>
        <vertex x="1" y="-1" z="0" nx="0" ny="0" nz="1" tu="1" tv="1"/>
        <vertex x="1" y="1" z="0" nx="0" ny="0" nz="1" tu="1" tv="0"/>
        <vertex x="-1" y="1" z="0" nx="0" ny="0" nz="1" tu="0" tv="0"/>
      </vertices>
      <faces count="2"><face a="0" b="1" c="2"/><face a="0" b="2" c="3"/></faces>
    </mesh>
  </meshes>
  <materials>
    <material id="banded">
      <diffuse r="1" g="1" b="1" a="0.5"/>
      <specular r="0.2" g="0.2" b="0.2" power="8"/>
      <texture name="Models/sample.png"/>
    </material>
  </materials>
  <node name="base">
    <node name="panel">
      <matrix _11="1" _22="1" _33="1" _44="1" _41="-2"/>
      <mesh ref="quad"/>
      <node name="badge">
        <matrix _11="0.5" _22="0.5" _33="0.5" _44="1" _41="4" _43="0.1"/>
        <mesh ref="quad"/>
      </node>
    </node>
  </node>
  <node name="root_bone">
    <node name="tip_bone"><matrix _11="1" _22="1" _33="1" _44="1" _42="1"/></node>
  </node>
  <node name="strip">
    <mesh material="banded">
      <vertices count="3">
        <vertex x="-0.6" y="0" z="0" nx="0" ny="0" nz="1" tu="0" tv="1"/>
        <vertex x="0.6" y="0" z="0" nx="0" ny="0" nz="1" tu="1" tv="1"/>
        <vertex x="0" y="2" z="0" nx="0" ny="0" nz="1" tu="0.5" tv="0"/>
      </vertices>
      <faces count="1"><face a="0" b="1" c="2"/></faces>
      <bones count="2">
        <bone node="root_bone">
          <matrix _11="1" _22="1" _33="1" _44="1"/>
          <weight vertex="0" weight="1"/><weight vertex="1" weight="1"/>
        </bone>
        <bone node="tip_bone">
          <matrix _11="1" _22="1" _33="1" _44="1" _42="-1"/>
          <weight vertex="2" weight="1"/>
        </bone>
      </bones>
    </mesh>
  </node>
  <animations>
    <animation name="sway" duration="40" ticksPerSec="20">
      <channel node="panel">
        <positions><position time="0" x="-2" y="0" z="0"/><position time="20" x="-2" y="0.5" z="0"/></positions>
        <scalings><scaling time="0" x="1" y="1" z="1"/><scaling time="20" x="1.2" y="1.2" z="1"/></scalings>
      </channel>
      <channel node="tip_bone">
        <rotations><rotation time="0" x="0" y="0" z="0" w="1"/><rotation time="20" x="0" y="0" z="0.2588" w="0.9659"/></rotations>
      </channel>
      <channel node="badge">
        <transforms>
          <transform time="0" _11="0.5" _22="0.5" _33="0.5" _44="1" _41="4" _43="0.1"/>
          <transform time="20" _11="0.5" _22="0.5" _33="0.5" _44="1" _41="4" _42="0.5" _43="0.1"/>
        </transforms>
      </channel>
    </animation>
  </animations>
</model>
)";

}  // namespace

int WriteModelSamples(const std::string& installation)
{
    const std::string folder = installation + "/Models";
    // With an error_code the call doesn't throw on a file system error; a folder that couldn't be
    // made then counts through the saves that return false.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failed = 0;
    failed += !SaveBytes(folder + "/sample.png", EncodePng(Bands()));
    const std::string text = kModel;
    // A failed picture doesn't stop this save, so the result is 0, 1 or 2.
    failed += !SaveBytes(folder + "/sample.xml", Bytes(text.begin(), text.end()));
    return failed;
}

}  // namespace sampledata
