#pragma once
// The mosaic game: a card picture cut into a grid of pieces that are scattered
// by pairwise exchanges (and quarter turns when allowed); the player clicks two
// pieces to exchange them and turns pieces back. Built from the host's
// "MosaicSettings" element; drawn in the frame of the card picture.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/cardgames/MosaicCell.h"
#include "game/state/SliderBar.h"
#include "particles/ParticleEffectWrapper.h"

class FlyingEffect;
class Message;
class MosaicTextureInterface;
class TiXmlElement;

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

class MosaicGrid {
public:
    enum State { Idle = 0, Selected = 1, Exchanging = 4, Finishing = 6, Finished = 7 };
    enum Mode { Normal = 0, Ignore = 1, TutorialFirst = 2, TutorialSecond = 3 };
    static constexpr int kAreaWidth = 295;
    static constexpr int kAreaHeight = 406;
    // Above this many pieces the scatter picks each piece with one draw.
    static constexpr std::size_t kPassPickLimit = 1024;

    // Reads the settings (null: the defaults), looks up the shadow texture and
    // makes the sliders. Makes no render target and uploads nothing.
    explicit MosaicGrid(const TiXmlElement* settings);
    ~MosaicGrid();
    MosaicGrid(const MosaicGrid&) = delete;
    MosaicGrid& operator=(const MosaicGrid&) = delete;

    void StartGame(MosaicTextureInterface* picture, bool tutorial);
    void SetSliders(float light, float dark);
    void Update(float dt);
    void DrawBackground();
    void DrawForeground();
    // Points in the frame the grid is drawn in.
    void MouseMove(const IPoint& point);
    void Click(const IPoint& point);
    void Turn();
    void ShowHint();
    void Solve();
    // "SetMosaicStateTutorial2" and "ResetTutorialMosaic"; others are ignored.
    void AcceptMessage(const Message& message);
    bool IsFinished() const { return state_ == Finished; }

    void SetProgressReceiver(GUI::Widget* receiver) { progressReceiver_ = receiver; }

    // The piece standing at the cell, or null.
    MosaicCell* PieceAt(int row, int col) const;
    // The piece under the point, placed or not; null outside the grid.
    MosaicCell* PieceUnder(const IPoint& point) const;
    // Lower-left corner of the cell, relative to the grid's position.
    FPoint CellCorner(int row, int col) const;
    int PlacedCount() const;

    const std::vector<std::shared_ptr<MosaicCell>>& GetCells() const { return cells_; }
    int GetState() const { return state_; }
    int GetMode() const { return mode_; }
    int GetCounter() const { return counter_; }
    bool IsScattering() const { return scattering_; }
    float GetScatterDelay() const { return scatterDelay_; }
    float GetFinishClock() const { return finishClock_; }
    bool CanRotate() const { return canRotate_; }
    int GetCols() const { return cols_; }
    int GetRows() const { return rows_; }
    int GetCellWidth() const { return cellW_; }
    int GetCellHeight() const { return cellH_; }
    int GetLeft() const { return left_; }
    int GetRight() const { return right_; }
    int GetTop() const { return top_; }
    int GetBottom() const { return bottom_; }
    const IPoint& GetPosition() const { return position_; }
    MosaicCell* GetSelected() const { return selected_; }
    MosaicCell* GetPartner() const { return partner_; }
    MosaicCell* GetHovered() const { return hovered_; }
    float GetSwayActive() const { return swayActive_; }
    float GetSwayOther() const { return swayOther_; }
    const Color& GetColorReady() const { return colorReady_; }
    float GetLight() const { return light_.GetValue(); }
    float GetDark() const { return dark_.GetValue(); }
    std::size_t GetHintFlightCount() const { return hintFlights_.size(); }
    // Where the hint sparks start: the hint button (565, 21) of the play area
    // in the frame they are drawn in.
    FPoint GetHintStart() const;

private:
    struct HintFlight {
        std::shared_ptr<FlyingEffect> flight;
        MosaicCell* piece = nullptr;
        bool arrived = false;
    };

    void ReadSettings(const TiXmlElement* settings);
    void Scatter();
    void StartScatterMove(MosaicCell& a, MosaicCell& b);
    MosaicCell* PickStill(const MosaicCell* except);
    void StartExchange(MosaicCell& a, MosaicCell& b);
    void Send(const std::string& publisher, const std::string& data);
    void DrawPiece(MosaicCell& cell);
    void DrawHighlight(MosaicCell& cell, float alpha);
    FPoint PiecePlace(const MosaicCell& cell) const;
    bool IsBookMode() const;

    float pulse_ = 0.0f;
    int mode_ = Normal;
    MosaicTextureInterface* picture_ = nullptr;
    std::vector<std::shared_ptr<MosaicCell>> cells_;
    MosaicCell* hovered_ = nullptr;
    MosaicCell* selected_ = nullptr;
    MosaicCell* partner_ = nullptr;
    int state_ = Idle;
    bool canRotate_ = false;
    int counter_ = 0;
    bool scattering_ = false;
    float scatterClock_ = 0.0f;
    float scatterDelay_ = 0.0f;
    float finishClock_ = 0.0f;
    std::vector<HintFlight> hintFlights_;
    ParticleEffectWrapper effect_;
    GUI::Widget* progressReceiver_ = nullptr;
    SliderBar light_;
    SliderBar dark_;
    Render::Texture* shadow_ = nullptr;

    IPoint position_;
    int left_ = 0;
    int right_ = 0;
    int top_ = 0;
    int bottom_ = 0;
    int cols_ = 1;
    int rows_ = 1;
    int cellW_ = kAreaWidth;
    int cellH_ = kAreaHeight;
    Color colorReady_;
    Color colorNotReady_;
    Color colorUnderMouse_;
    float swayActive_ = 0.0f;
    float swayOther_ = 0.0f;
};
