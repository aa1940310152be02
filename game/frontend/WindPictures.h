#pragma once
// Textured strips (curtains, banners, plants) bent by named winds: looping
// two-dimensional force curves that move each vertex by its weight, with an
// optional flutter. The strip's vertices go in pairs across the picture, so
// quads start at every second vertex. Main thread.

#include <map>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"

class TiXmlElement;

namespace Render {
class Texture;
}

class WindPictures {
public:
    struct Wind {
        SplinePath<float> forceX;
        SplinePath<float> forceY;
    };

    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        float weight = 0.0f;
        float label = 0.0f;
    };

    struct Picture {
        IPoint position;
        const Wind* wind = nullptr;
        float windScale = 1.0f;
        float bendScale = 0.0f;
        Render::Texture* texture = nullptr;
        float time = 0.0f;
        std::vector<Vertex> vertices;

        // The vertex moved by the wind at the picture's time.
        FPoint Displaced(const Vertex& vertex) const;
        // Complete quads of the strip: vertices 2k .. 2k + 3.
        int QuadCount() const;
    };

    WindPictures() = default;
    explicit WindPictures(const std::string& fileName) { LoadFromFile(fileName); }
    explicit WindPictures(const TiXmlElement* root) { Load(root); }
    WindPictures(const WindPictures&) = delete;
    WindPictures& operator=(const WindPictures&) = delete;

    // False when the file does not load; the set is then empty.
    bool LoadFromFile(const std::string& fileName);
    void Load(const TiXmlElement* root);
    void Update(float dt);
    void Draw();
    void DrawDebug();

    const std::map<std::string, Wind>& Winds() const { return winds; }
    const std::vector<Picture>& Pictures() const { return pictures; }

private:
    void LoadWind(const TiXmlElement* element);
    void LoadPicture(const TiXmlElement* element);

    std::map<std::string, Wind> winds;
    std::vector<Picture> pictures;
};
