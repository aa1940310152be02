/*
 * Draws the level's map either as a window sliding over the field or, with forBook set, on a page
 * of the book. LoadTextures creates the two render targets, ReadGameMaps and BuildGeometry supply
 * the decorations and the board's mesh, and DrawMapWindow puts them together each frame. The page
 * and the book snapshot are kept in the targets and painted again when empty or forced. As the
 * book zooms in, the snapshot fades out while a blurred page fades in. The drawing code shares one
 * matrix stack and one colour stack, so each push needs its pop on the same path.
 */
#include "game/field/LevelMap.h"

#include <algorithm>
#include <cmath>

#include "foundation/Color.h"
#include "foundation/MathUtils.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace {

constexpr float kPi = 3.14159265f;

// The page part of the target that the book shows.
constexpr int kPartX0 = 72, kPartY0 = 129, kPartX1 = 718, kPartY1 = 534;

// A missing texture counts as size 0, so the layout sums still work without one.
float Width(const Render::Texture* t) { return t ? static_cast<float>(t->GetRect().width) : 0.0f; }
float Height(const Render::Texture* t) { return t ? static_cast<float>(t->GetRect().height) : 0.0f; }

void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

}  // namespace

// A chapter has 16 levels, or 8 among the extras: level 20 is in chapter 1, or 2 as an extra.
// Level 70 would give 4 and is held at 3.
int MapChapter(int level, bool extras) { return std::clamp(level / (extras ? 8 : 16), 0, 3); }

// The lines lie inside the rectangle. The upright ones leave out the top and bottom rows, so no
// corner is painted twice, which would show when the outline is translucent.
void DrawRectOutline(const IRect& r)
{
    Render::device->EnableTexturing(false);
    Render::DrawRect(IRect(r.x, r.y, r.width, 1));
    Render::DrawRect(IRect(r.x, r.y + r.height - 1, r.width, 1));
    Render::DrawRect(IRect(r.x, r.y + 1, 1, r.height - 2));
    Render::DrawRect(IRect(r.x + r.width - 1, r.y + 1, 1, r.height - 2));
    Render::device->EnableTexturing(true);
}

LevelMap::LevelMap() = default;
LevelMap::~LevelMap() = default;

void LevelMap::LoadTextures()
{
    map_ = Core::resourceManager.GetTexture("#Map");
    mapLarge_ = Core::resourceManager.GetTexture("#MapLarge");
    mapEarth_ = Core::resourceManager.GetTexture("#MapEarth");
    mapScope_ = Core::resourceManager.GetTexture("#MapScope");
    mapEarth_->SetAddressMode(2);
    mapScope_->SetAddressMode(2);
    mapImages_ = Core::resourceManager.GetTexture("#MapImages");
    mapSymbols_ = Core::resourceManager.GetTexture("#MapSymbols");
    // Keeps the target at least one pixel in each direction.
    const int width = std::max(mapLarge_->GetRect().width, 1);
    const int height = std::max(mapLarge_->GetRect().height, 1);
    background_ = std::make_unique<Render::RenderTargetHolder>(width, height, true, false);
    // DrawBookSnapshot divides by this same 800 by 600 to get its texture coordinates; change them
    // together.
    bookTarget_ = std::make_unique<Render::RenderTargetHolder>(800, 600, true, false);
    static const char* const kFrames[4] = {"BookAirRamka", "BookFireRamka", "BookEarthRamka", "BookWaterRamka"};
    for (int i = 0; i < 4; ++i)
        bookFrames_[static_cast<std::size_t>(i)] = Core::resourceManager.GetTexture(kFrames[i]);
}

Render::Texture* LevelMap::BookFrame(int chapter) const { return bookFrames_[static_cast<std::size_t>(std::clamp(chapter, 0, 3))]; }

void LevelMap::ReadGameMaps(const std::string& levelName)
{
    // Emptied first, so a level without a readable document does not keep the decorations of the
    // one before.
    decorations_.clear();
    const auto document = GameMaps::LoadDocument();
    if (!document)
        return;
    decorations_ = GameMaps::Read(document->RootElement(), levelName);
    for (MapDecoration& decoration : decorations_) {
        decoration.texture = Core::resourceManager.GetTexture(decoration.textureId);
        const std::string& id = decoration.textureId;
        // The texture is fetched by the id as written, but the upload takes it without the leading
        // mark: "#Leaf" becomes "Leaf".
        Core::resourceManager.UploadResource(!id.empty() && id[0] == '#' ? id.substr(1) : id);
    }
}

// Fits the board, at 32 units a cell, into the room on the page. A board of 20 by 10 cells is 640
// by 320: in the book the width decides, 490 / 640, about 0.77. On a window page of 760 by 620 the
// smaller ratio is 1, and the final factor makes it 0.8. Counts below 1 are taken as 1, so nothing
// is divided by zero.
float LevelMap::MapScale(bool book, int pageWidth, int pageHeight, int columns, int rows)
{
    const float w = static_cast<float>(std::max(columns, 1) * 32);
    const float h = static_cast<float>(std::max(rows, 1) * 32);
    if (book)
        return std::min(490.0f / w, 300.0f / h);
    return std::min((static_cast<float>(pageWidth) - 120.0f) / w, (static_cast<float>(pageHeight) - 120.0f) / h) * 0.8f;
}

// Rises fast and settles gently: 0 gives 0, 0.5 gives about 0.9 and 1 gives 1.
float LevelMap::OpeningCurve(float p) { return std::clamp(std::sin(std::sin(p * kPi / 2.0f) * kPi / 2.0f), 0.0f, 1.0f); }

void LevelMap::BuildGeometry(const BoardShape& shape, int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // Set back first, so a map built for the window does not inherit the view of an earlier book
    // map.
    viewScale = 1.0f;
    viewOffset = math::Vector3(0.0f, 0.0f, 0.0f);
    if (forBook && map_ && mapLarge_) {
        const float lw = Width(mapLarge_), lh = Height(mapLarge_), mw = Width(map_), mh = Height(map_);
        // Centres the small page within the large one, 30 lower, and takes the larger size ratio
        // as the scale. With pages of 800 by 600 and 1024 by 768 the offset is (112, 114) and the
        // scale 1.28.
        viewOffset = math::Vector3((lw - mw) * 0.5f, (lh - mh) * 0.5f + 30.0f, 0.0f);
        viewScale = std::max(mh > 0 ? lh / mh : 1.0f, mw > 0 ? lw / mw : 1.0f);
    }
    geometry_.Build(shape, firstColumn, firstRow, lastColumn, lastRow);
}

void LevelMap::BuildEnergyOverlay(int columns, int rows, const std::function<bool(int, int)>& reached)
{
    geometry_.BuildEnergyOverlay(columns, rows, reached);
}

void LevelMap::ReleaseTargets()
{
    // The holders themselves are kept, so the render methods still find them afterwards.
    if (background_)
        background_->Release();
    if (bookTarget_)
        bookTarget_->Release();
}

void LevelMap::RenderMapBackground(bool force)
{
    if (!background_)
        return;
    if (!force && background_->HasContent())
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    background_->BeginRender(Color(255, 0, 0, 0));
    if (mapLarge_)
        mapLarge_->Draw(IPoint(0, 0));
    device.SetMatrixMode(Render::MATRIX_WORLD);
    for (const MapDecoration& decoration : decorations_) {
        if (!decoration.texture)
            continue;
        device.PushMatrix();
        // Moved, turned and scaled in the order that MapDecoration::TextureToPage follows, with
        // the picture drawn around its own centre. A flip is a negative scale and so mirrors about
        // that centre as well.
        Translate(static_cast<float>(decoration.x), static_cast<float>(decoration.y));
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), decoration.angle);
        device.Scale(decoration.flipx ? -decoration.scale : decoration.scale,
                     decoration.flipy ? -decoration.scale : decoration.scale, 1.0f);
        Render::PushAlpha(decoration.alpha);
        const IRect rect = decoration.texture->GetRect();
        decoration.texture->DrawAtFloat(FPoint(-rect.width * 0.5f, -rect.height * 0.5f));
        Render::PopAlpha();
        device.PopMatrix();
    }
    background_->EndRender();
}

void LevelMap::RenderBookTarget(bool force, const IPoint& playAreaOffset, const std::function<void()>& drawContent)
{
    // The page is finished before the book target begins, so the two render passes follow one
    // another instead of nesting.
    RenderMapBackground(force);
    if (!bookTarget_ || (!force && bookTarget_->HasContent()))
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    bookTarget_->BeginRender(Color(0xFF0000FFu));
    // While this is set, DrawMapContent leaves out the snapshot, which would otherwise read from
    // the target being drawn into.
    drawingIntoBookTarget = true;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    // Takes the play area's offset back out, so content placed with that offset starts at the
    // target's corner.
    Translate(static_cast<float>(-playAreaOffset.x), static_cast<float>(-playAreaOffset.y));
    if (drawContent)
        drawContent();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
    drawingIntoBookTarget = false;
    bookTarget_->EndRender();
}

void LevelMap::DrawBuffer(std::unique_ptr<VertexBuffer>& buffer, const std::vector<Render::Vertex>& vertices)
{
    if (vertices.empty())
        return;
    // The vertices are copied on the first draw and not compared later, so changed geometry shows
    // only after the buffer is dropped, as DrawGeometry does. Every three vertices make one
    // triangle: 6 give a count of 2.
    if (!buffer) {
        buffer = std::make_unique<VertexBuffer>();
        buffer->Resize(static_cast<int>(vertices.size()));
        buffer->SetVertices(vertices.data());
        buffer->SetPrimitiveCount(static_cast<int>(vertices.size()) / 3);
        buffer->SetDirty(true);
    }
    buffer->DrawTinted();
}

void LevelMap::DrawGeometry(const MapFieldView& view)
{
    // Device copies follow the geometry; they are made on the main thread.
    if (uploadedGeneration_ != geometry_.Generation()) {
        // Dropping the buffers is enough, since DrawBuffer makes each one again when it is next
        // needed.
        groundBuffer_.reset();
        energyBuffer_.reset();
        borderBuffers_.clear();
        uploadedGeneration_ = geometry_.Generation();
    }
    if (!geometry_.Ground().empty() && mapEarth_) {
        mapEarth_->Bind(0, 0);
        DrawBuffer(groundBuffer_, geometry_.Ground());
    }
    if (!forBook && view.energyCaustics && !geometry_.EnergyOverlay().empty()) {
        view.energyCaustics->Bind(0, 0);
        DrawBuffer(energyBuffer_, geometry_.EnergyOverlay());
    }
    const auto& border = geometry_.BorderBuffers();
    // Matches the list to the geometry so that one index serves both; new entries are null until
    // DrawBuffer fills them.
    borderBuffers_.resize(border.size());
    if (mapScope_)
        for (std::size_t i = 0; i < border.size(); ++i) {
            mapScope_->Bind(0, 0);
            DrawBuffer(borderBuffers_[i], border[i]);
        }
}

void LevelMap::DrawZoomBlur(float x0, float y0, float s, const MapFieldView& view)
{
    // The blur grows with the zoom: none at scale 1, half at 1.05 and full from 1.1, each times
    // blurringAlpha.
    const float blur = std::clamp((scale - 1.0f) * 10.0f, 0.0f, 1.0f) * view.blurringAlpha;
    if (blur <= 0.0f || !background_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    const IRect size = background_->GetRect();
    const float tw = static_cast<float>(std::max(size.width, 1)), th = static_cast<float>(std::max(size.height, 1));
    const float zoom = view.zoom != 0.0f ? view.zoom : 1.0f;
    // The centre of the visible part of the field, carried over to the map. Field cells are 44
    // wide and map cells 32: with scroll 440, window width 880, zoom 1 and first column 0, the
    // centre is at 880, which is 640 map units before s is applied.
    const FPoint c(x0 + s * 32.0f / 44.0f *
                            (view.scroll.x - view.firstColumn * 44.0f + view.windowWidth / (2.0f * zoom)) -
                       view.playAreaOffset.x,
                   y0 + s * 32.0f / 44.0f *
                            (view.scroll.y - view.firstRow * 44.0f + view.windowHeight / (2.0f * zoom)) -
                       view.playAreaOffset.y);
    float rx0 = viewOffset.x + kPartX0, ry0 = viewOffset.y + kPartY0;
    float rx1 = viewOffset.x + kPartX1 / viewScale, ry1 = viewOffset.y + kPartY1 / viewScale;
    const FPoint uv00(kPartX0 / tw, kPartY0 / th), uv11(kPartX1 / tw, kPartY1 / th);
    const FPoint uvC(c.x / tw, c.y / th);
    Render::PushAlpha(blur);
    // Each pass enlarges the rectangle left by the last one, so the three layers stand at about
    // 1.02, 1.04 and 1.06 times the size and smear outwards from c.
    for (int pass = 0; pass < 3; ++pass) {
        if (scale > 1.0f) {
            rx0 = c.x + (rx0 - c.x) * 1.02f;
            ry0 = c.y + (ry0 - c.y) * 1.02f;
            rx1 = c.x + (rx1 - c.x) * 1.02f;
            ry1 = c.y + (ry1 - c.y) * 1.02f;
        }
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        Translate(static_cast<float>(view.playAreaOffset.x), static_cast<float>(view.playAreaOffset.y));
        background_->Bind(0);
        // Four triangles meet at c, whose texture coordinate stays the same in every pass, so the
        // point being zoomed into keeps still while the edges spread.
        device.DrawTriangle(rx0, ry0, rx1, ry0, c.x, c.y, uv00, FPoint(uv11.x, uv00.y), uvC);
        device.DrawTriangle(rx1, ry0, rx1, ry1, c.x, c.y, FPoint(uv11.x, uv00.y), uv11, uvC);
        device.DrawTriangle(rx1, ry1, rx0, ry1, c.x, c.y, uv11, FPoint(uv00.x, uv11.y), uvC);
        device.DrawTriangle(rx0, ry1, rx0, ry0, c.x, c.y, FPoint(uv00.x, uv11.y), uv00, uvC);
        device.PopMatrix();
    }
    Render::PopAlpha();
}

void LevelMap::DrawBookSnapshot(const MapFieldView& view)
{
    if (!bookTarget_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    // The counterpart of the fade in DrawZoomBlur: 1 at scale 1, 0.5 at 1.05 and 0 from 1.1.
    Render::PushAlpha(std::clamp(1.0f - (scale - 1.0f) * 10.0f, 0.0f, 1.0f));
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    Translate(static_cast<float>(view.playAreaOffset.x), static_cast<float>(view.playAreaOffset.y));
    bookTarget_->Bind(0);
    // The two pages meet without a gap, since 75 + 322 is 397. Each corner becomes a fraction of
    // the target's size before ScalePoint adjusts it.
    for (const IRect& part : {IRect(75, 122, 322, 430), IRect(397, 122, 328, 430)}) {
        FPoint a(part.x / 800.0f, part.y / 600.0f);
        FPoint b((part.x + part.width) / 800.0f, (part.y + part.height) / 600.0f);
        bookTarget_->ScalePoint(a);
        bookTarget_->ScalePoint(b);
        Render::DrawRectUVxywh(part.x, part.y, part.width, part.height, a.x, b.x, a.y, b.y);
    }
    device.PopMatrix();
    Render::PopAlpha();
}

void LevelMap::DrawMapContent(float px, float py, const MapFieldView& view)
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    if (forBook) {
        // Stays in force for the whole method and is popped by the matching test at the end, so an
        // early return in between would leave the stack uneven.
        device.PushMatrix();
        device.ScaleUniform(viewScale);
        device.Translate(math::Vector3(-viewOffset.x, -viewOffset.y, -viewOffset.z));
    }
    const Render::Texture* page = forBook ? mapLarge_ : map_;
    const int columns = std::max(view.lastColumn - view.firstColumn + 1, 1);
    const int rows = std::max(view.lastRow - view.firstRow + 1, 1);
    const float s = MapScale(forBook, static_cast<int>(Width(page)), static_cast<int>(Height(page)), columns, rows);
    // Half a cell of 32 is 16, so this puts the board's middle on the page's middle. For a page
    // 800 wide, px 100, s 0.5 and 20 columns it gives 400 + 100 - 160 = 340, and the window's
    // shift makes that 360.
    float x0 = Width(page) / 2.0f + px - s * columns * 16.0f;
    float y0 = Height(page) / 2.0f + py - s * rows * 16.0f;
    if (forBook)
        y0 -= 32.0f;
    else
        x0 += 20.0f;

    if (forBook)
        DrawZoomBlur(x0, y0, s, view);

    device.SetMatrixMode(Render::MATRIX_WORLD);
    // The mesh is built in cell units, so the board's scale applies to it alone. The receiver's
    // picture comes after the pop and keeps its size of 64 whatever the scale.
    device.PushMatrix();
    Translate(x0, y0);
    device.Scale(s, s, 1.0f);
    DrawGeometry(view);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();

    if (view.hasReceiver && mapImages_) {
        // 48 is one and a half cells, the middle of a receiver three cells wide. The chapter picks
        // a quarter of the picture strip: 2 takes 0.5 to 0.75.
        const float cx = x0 + s * ((view.receiverCell.x - view.firstColumn) * 32.0f + 48.0f);
        const float cy = y0 + s * ((view.receiverCell.y - view.firstRow) * 32.0f + 48.0f);
        const float q = static_cast<float>(std::clamp(view.chapter, 0, 3));
        mapImages_->Bind(0, 0);
        Render::DrawFRectUVxywh(cx - 32.0f, cy - 32.0f, 64.0f, 64.0f, FRect(q * 0.25f, q * 0.25f + 0.25f, 0.0f, 1.0f));
    }

    if (!forBook) {
        const float zoom = view.zoom != 0.0f ? view.zoom : 1.0f;
        // The part of the field now on screen, brought from 44 to 32 units a cell: a window 880
        // wide at zoom 1 and s 0.5 gives a frame 320 wide.
        const IRect shown(static_cast<int>(x0 + s * (view.scroll.x - view.firstColumn * 44.0f) * 32.0f / 44.0f),
                          static_cast<int>(y0 + s * (view.scroll.y - view.firstRow * 44.0f) * 32.0f / 44.0f),
                          static_cast<int>(s * view.windowWidth * 32.0f / 44.0f / zoom),
                          static_cast<int>(s * view.windowHeight * 32.0f / 44.0f / zoom));
        // The two nested outlines blink against each other. The value swings from -127 to 127, so
        // one alpha is near 0 while the other is full, and the frame stands out on light and dark
        // ground alike.
        const int blink = static_cast<int>(127.0f * std::cos(8.0f * view.fieldClock));
        Render::PushAlpha(static_cast<float>(128 - blink) / 255.0f);
        DrawRectOutline(shown);
        Render::PopAlpha();
        Render::PushAlpha(static_cast<float>(128 + blink) / 255.0f);
        DrawRectOutline(IRect(shown.x - 1, shown.y - 1, shown.width + 2, shown.height + 2));
        Render::PopAlpha();
    }

    if (forBook && !drawingIntoBookTarget)
        DrawBookSnapshot(view);

    if (forBook) {
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PopMatrix();
    }
}

void LevelMap::DrawMapWindow(bool withBook, const MapFieldView& view)
{
    if (!shown)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    const int W = view.windowWidth;
    const int H = view.windowHeight;
    const Render::Texture* placed = forBook ? mapLarge_ : map_;
    IPoint placement((W - static_cast<int>(Width(placed))) / 2, (H - static_cast<int>(Height(placed))) / 2);
    if (!forBook)
        placement.y += 30;

    if (forBook) {
        Render::PushAlpha(alpha);
        device.PushMatrix();
        // Scales about the pivot: the pivot point itself moves by the translation alone, whatever
        // the scale. This and the alpha stay pushed until the last block of the method.
        device.Translate(translation + pivot);
        device.ScaleUniform(scale);
        device.Translate(math::Vector3(-pivot.x, -pivot.y, -pivot.z));
    }
    if (withBook && view.drawBookBack) {
        device.PushMatrix();
        Translate(static_cast<float>(view.playAreaOffset.x), static_cast<float>(view.playAreaOffset.y));
        view.drawBookBack(alpha);
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PopMatrix();
    }

    device.PushMatrix();
    const float a = forBook ? 1.0f : OpeningCurve(progress);
    if (!forBook) {
        // Drawn before the slide is applied, so the darkening covers the whole window from the
        // first frame and deepens up to 150.
        Render::PushColor(Color(0, 0, 0, static_cast<std::uint8_t>(150.0f * a)));
        device.EnableTexturing(false);
        Render::DrawRect(IRect(0, 0, W, H));
        device.EnableTexturing(true);
        Render::PopColor();
    }
    // The window comes down from above: at progress 0.5 and a height of 600 it is about 62 short
    // of its place. For the book a is 1 and nothing slides.
    Translate(0.0f, math::Lerp(static_cast<float>(-H), 0.0f, a));

    if (!forBook) {
        if (map_)
            map_->Draw(IPoint(W / 2 - map_->GetRect().width / 2, H / 2 + 15 - map_->GetRect().height / 2));
    } else if (background_) {
        const IRect size = background_->GetRect();
        const float tw = static_cast<float>(std::max(size.width, 1)), th = static_cast<float>(std::max(size.height, 1));
        background_->Bind(0);
        // 646 by 405 is the size of the page part given by the kPart constants, so the picture is
        // not stretched; change them together.
        Render::DrawRectUVxywh(W / 2 - size.width / 2 + kPartX0, H / 2 - size.height / 2 + kPartY0, 646, 405,
                               kPartX0 / tw, kPartX1 / tw, kPartY0 / th, kPartY1 / th);
    }

    DrawMapContent(static_cast<float>(placement.x), static_cast<float>(placement.y), view);

    if (!forBook) {
        // The chapter's emblem; 2 and 3 exchange their quarters.
        int b = std::clamp(view.chapter, 0, 3);
        if (b == 2 || b == 3)
            b = 5 - b;
        if (mapSymbols_) {
            mapSymbols_->Bind(0, 0);
            // The remainder picks the column and the quotient the row of a two by two sheet:
            // chapter 2 becomes 3 and takes the lower right quarter.
            Render::DrawFRectUVxywh(static_cast<float>(placement.x + 10), static_cast<float>(placement.y + 365), 128.0f,
                                    128.0f, FRect((b % 2) * 0.5f, (b % 2) * 0.5f + 0.5f, (b / 2) * 0.5f, (b / 2) * 0.5f + 0.5f));
        }
        if (view.drawCloseButtons) {
            device.SetMatrixMode(Render::MATRIX_WORLD);
            device.PushMatrix();
            Translate(static_cast<float>(placement.x), static_cast<float>(placement.y));
            view.drawCloseButtons(placement);
            // The callback may have switched the matrix mode, and the pop has to act on the world
            // stack.
            device.SetMatrixMode(Render::MATRIX_WORLD);
            device.PopMatrix();
        }
    }
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();

    // The slide has been popped by now, so it does not move the book's parts. The frame goes over
    // the front, and the panels over the frame.
    if (withBook) {
        device.PushMatrix();
        Translate(static_cast<float>(view.playAreaOffset.x), static_cast<float>(view.playAreaOffset.y));
        Render::PushAlpha(alpha);
        if (view.drawBookFront)
            view.drawBookFront(alpha);
        if (Render::Texture* frame = BookFrame(view.chapter))
            frame->Draw(IPoint(0, 0));
        if (view.drawBookPanels)
            view.drawBookPanels(alpha);
        Render::PopAlpha();
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PopMatrix();
    }

    // Undoes the zoom and the alpha pushed near the top under the same condition; forBook must not
    // change while the window draws.
    if (forBook) {
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PopMatrix();
        Render::PopAlpha();
    }
}
