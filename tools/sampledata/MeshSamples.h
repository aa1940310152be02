#pragma once

#include <string>

namespace sampledata {

// The frame meshes of the book: "Meshes/cache_book.xml" (a cover, the mesh
// "inside_pages_meshShape" of the bench and the main menu's page
// "inside_pages_mesh3Shape", 40 frames from closed to open), the intro's
// staircase "Meshes/cache_stairs.xml" (textured "stone") and the turning page "Meshes/page.xml" (meshes "side0" and "side1", 21 frames from
// flat on the right to flat on the left), with the page pictures, bookmark
// strips and cover picture in "textures/pageturn/". Returns the number of
// files that failed.
int WriteMeshSamples(const std::string& installation);

}  // namespace sampledata
