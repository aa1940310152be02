#pragma once
// A level's map: the field scaled down to 32 pixels a square over a painted
// page with the decorations of "GameMaps.xml". It is drawn in the map window
// during play, on the level's page in the book and for the map editor; the
// page is kept in a render target, the book's snapshot in a second one.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/Vector3.h"
#include "game/field/FieldOutline.h"
#include "game/field/GameMaps.h"

class VertexBuffer;

namespace Render {
class RenderTargetHolder;
class Texture;
}  // namespace Render

// What one map draw reads of the field.
struct MapFieldView {
    FPoint scroll;
    float zoom = 1.0f;
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
    // Chapter 0..3 of the current level (level / 16, / 8 in Extras mode).
    int chapter = 0;
    // The energy caustics frame the overlay shows; null draws no overlay.
    Render::Texture* energyCaustics = nullptr;
    bool hasReceiver = false;
    IPoint receiverCell;
    float fieldClock = 0.0f;
    float blurringAlpha = 0.0f;  // the start setting "map_blurring_alpha"
    int windowWidth = 800;
    int windowHeight = 600;
    IPoint playAreaOffset;
    // The close-map buttons at the placement point.
    std::function<void(const IPoint& origin)> drawCloseButtons;
    // The book's halves and its panels and title, for the map editor.
    std::function<void(float alpha)> drawBookBack;
    std::function<void(float alpha)> drawBookFront;
    // After the chapter's frame: the book's panels and the level title.
    std::function<void(float alpha)> drawBookPanels;
};

// A chapter from a level number: level / 16 (/ 8 in Extras mode), within 0..3.
int MapChapter(int level, bool extras);

class LevelMap {
public:
    LevelMap();
    ~LevelMap();
    LevelMap(const LevelMap&) = delete;
    LevelMap& operator=(const LevelMap&) = delete;

    // "#Map", "#MapLarge" (its size becomes the page target's), "#MapEarth"
    // and "#MapScope" (wrapping), "#MapImages", "#MapSymbols" and the four
    // book frames. No render target is made here.
    void LoadTextures();

    // The decorations of the level's first "Map", their textures uploaded.
    void ReadGameMaps(const std::string& levelName);
    // The view scale and offset for the book, then the ground and tiles.
    void BuildGeometry(const BoardShape& shape, int firstColumn, int firstRow, int lastColumn, int lastRow);
    void BuildEnergyOverlay(int columns, int rows, const std::function<bool(int, int)>& reached);

    // Fills the page target when forced or when it lost its picture.
    void RenderMapBackground(bool force);
    // Fills the book's snapshot target: `drawContent` draws the map into it.
    void RenderBookTarget(bool force, const IPoint& playAreaOffset, const std::function<void()>& drawContent);
    // Only while shown.
    void DrawMapWindow(bool withBook, const MapFieldView& view);
    void DrawMapContent(float placementX, float placementY, const MapFieldView& view);
    // Both targets' surfaces go (with the level's resources).
    void ReleaseTargets();

    // The map scale s on a page of that size for the used columns and rows
    // (an empty extent counts as 1).
    static float MapScale(bool book, int pageWidth, int pageHeight, int columns, int rows);
    // The opening curve of progress p.
    static float OpeningCurve(float p);

    const std::vector<MapDecoration>& Decorations() const { return decorations_; }
    std::vector<MapDecoration>& Decorations() { return decorations_; }
    const MapGeometry& Geometry() const { return geometry_; }
    Render::RenderTargetHolder* BackgroundTarget() { return background_.get(); }
    Render::RenderTargetHolder* BookTarget() { return bookTarget_.get(); }
    Render::Texture* BookFrame(int chapter) const;

    // The map state the field's messages and controllers set.
    bool shown = false;
    bool forBook = false;
    bool drawingIntoBookTarget = false;
    float progress = 0.0f;
    float alpha = 1.0f;
    math::Vector3 translation;
    math::Vector3 pivot;
    float scale = 1.0f;
    math::Vector3 viewOffset;
    float viewScale = 1.0f;
    int fadeDirection = -1;

private:
    void DrawGeometry(const MapFieldView& view);
    void DrawZoomBlur(float x0, float y0, float s, const MapFieldView& view);
    void DrawBookSnapshot(const MapFieldView& view);
    void DrawBuffer(std::unique_ptr<VertexBuffer>& buffer, const std::vector<Render::Vertex>& vertices);

    std::vector<MapDecoration> decorations_;
    MapGeometry geometry_;
    int uploadedGeneration_ = -1;
    std::unique_ptr<VertexBuffer> groundBuffer_;
    std::unique_ptr<VertexBuffer> energyBuffer_;
    std::vector<std::unique_ptr<VertexBuffer>> borderBuffers_;
    std::unique_ptr<Render::RenderTargetHolder> background_;
    std::unique_ptr<Render::RenderTargetHolder> bookTarget_;
    Render::Texture* map_ = nullptr;
    Render::Texture* mapLarge_ = nullptr;
    Render::Texture* mapEarth_ = nullptr;
    Render::Texture* mapScope_ = nullptr;
    Render::Texture* mapImages_ = nullptr;
    Render::Texture* mapSymbols_ = nullptr;
    std::array<Render::Texture*, 4> bookFrames_{};
};

// Four 1-pixel rectangles along the rectangle's edges, texturing off.
void DrawRectOutline(const IRect& rect);
