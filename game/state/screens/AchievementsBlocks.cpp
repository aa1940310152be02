/*
 * Shows a column of plates shifted by one view offset, with a tiled background behind them. The
 * constructor reads the shared plate settings first, since the column height and the offset depend
 * on them. After that, a scroll message changes scrollFactor_, UpdateOffset turns it into
 * viewOffset_, and both Draw and the mouse methods use that offset. Whoever changes scrollFactor_
 * must call UpdateOffset, or the picture keeps its old place.
 */
#include "game/state/screens/AchievementsBlocks.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

constexpr int kWrapAddressing = 0;

}  // namespace

AchievementsBlocks::AchievementsBlocks(const std::string& name, const TiXmlElement* xml)
    : ChildrenListWidget(name, xml)
{
    if (!xml)
        return;
    AchievementsBlock::LoadSettings(*xml);
    if (const TiXmlElement* position = xml->FirstChildElement("position"))
        platesPosition_ = IPoint(Xml::ReadInt(position, "x"), Xml::ReadInt(position, "y"));
    for (const TiXmlElement* block = xml->FirstChildElement("Block"); block;
         block = block->NextSiblingElement("Block"))
        plates_.push_back(std::make_unique<AchievementsBlock>(*block));

    const AchievementsBlock::Settings& settings = AchievementsBlock::GetSettings();
    const int columnHeight = settings.plateHeight * AchievementsBlock::GetPlateCount();
    if (const TiXmlElement* background = xml->FirstChildElement("Fon")) {
        const std::string id = Xml::ReadString(background, "textureId");
        background_ = id.empty() ? nullptr : Core::resourceManager.GetTexture(id);
        backgroundPoint_ = IPoint(Xml::ReadInt(background, "x"), Xml::ReadInt(background, "y"));
    }
    if (background_) {
        background_->SetAddressMode(kWrapAddressing);
        // The background starts 15 below the column's height and is 100 taller than it, so it
        // reaches 85 past backgroundPoint_.y.
        backgroundRect_ = IRect(backgroundPoint_.x, backgroundPoint_.y - columnHeight - 15, background_->width,
                                columnHeight + 100);
        // A column of 1000 over a picture 256 high gives 1100 / 256, about 4.3 repeats. Values
        // above 1 repeat the picture only with the address mode set above.
        const float repeats = background_->height > 0
                                  ? static_cast<float>(columnHeight + 100) / static_cast<float>(background_->height)
                                  : 1.0f;
        backgroundUV_ = FRect(0.0f, 1.0f, 0.0f, repeats);
    }
    scrollFactor_ = 0.0f;
    UpdateOffset();
}

AchievementsBlocks::~AchievementsBlocks() = default;

void AchievementsBlocks::UpdateOffset()
{
    const AchievementsBlock::Settings& settings = AchievementsBlock::GetSettings();
    // With every plate in view nothing scrolls.
    const int hidden = std::max(AchievementsBlock::GetPlateCount() - settings.visiblePlates, 0);
    // With 10 plates of height 100 and 4 visible, 6 are hidden: factor 1 adds nothing to y, factor
    // 0.5 adds 300 and factor 0 adds 600.
    viewOffset_ = FPoint(static_cast<float>(platesPosition_.x),
                         static_cast<float>(platesPosition_.y)
                             + (1.0f - scrollFactor_) * static_cast<float>(hidden * settings.plateHeight));
}

void AchievementsBlocks::Draw()
{
    // The list children are drawn before the push, so they do not scroll and the background and
    // plates cover them.
    ChildrenListWidget::Draw();
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(viewOffset_.x, viewOffset_.y, 0.0f));
    if (background_)
        background_->DrawInRect(backgroundRect_, backgroundUV_);
    for (const auto& plate : plates_)
        plate->Draw();
    // Selects the world matrix again in case a plate left another mode, so that the pop matches
    // the push.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

IPoint AchievementsBlocks::ToPlates(const IPoint& p) const
{
    // Rounds the offset to whole pixels: a point at y 400 with an offset of 120.4 becomes 280. The
    // base class then takes position_ off as well.
    return IPoint(p.x - static_cast<int>(std::lround(viewOffset_.x)), p.y - static_cast<int>(std::lround(viewOffset_.y)));
}

bool AchievementsBlocks::MouseDown(const IPoint& p) { return ChildrenListWidget::MouseDown(ToPlates(p)); }

void AchievementsBlocks::MouseUp(const IPoint& p) { ChildrenListWidget::MouseUp(ToPlates(p)); }

void AchievementsBlocks::MouseMove(const IPoint& p) { ChildrenListWidget::MouseMove(ToPlates(p)); }

void AchievementsBlocks::AcceptMessage(const Message& message)
{
    if (message.is("UpdateFactor")) {
        scrollFactor_ = message.getVariables().getFloat("factor");
        UpdateOffset();
    } else if (message.is("UpdateAchievements")) {
        for (const auto& plate : plates_)
            plate->Refresh();
    }
    // Handled messages go on to the list children too.
    ChildrenListWidget::AcceptMessage(message);
}
