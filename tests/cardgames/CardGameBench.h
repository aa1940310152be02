/*
 * Plays one stage at a time, with kind_ choosing which game gets the mouse, the updates and the
 * drawing. The constructor reads the stage list from XML; a "Start" message looks a stage up by
 * name, checks it, and hands its file or picture to the matching game together with that game's
 * panel. Update runs the game and reports its end once, guarded by told_. Hidden-object and riddle
 * stages share ho_ and titles_. Mouse points reach ho_ and mosaic_ relative to kPicture, but std_
 * as they come.
 */
#pragma once
// The least host of the card-stage games, standing in for the book's stage
// state in the tests: it starts a stage by name, feeds the running game the
// mouse, draws it as the book's pages would, and tells the queue once the game
// is finished ("CardGameFinished" with the stage's name). It owns one game of
// each kind and never touches the player's progress. A test fixture only.

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "game/cardgames/HoScene.h"
#include "game/cardgames/MosaicGrid.h"
#include "game/cardgames/MosaicTexture.h"
#include "game/cardgames/StdScene.h"
#include "game/questeffects/EffectText.h"
#include "app/Input.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

class CardGameBench : public GUI::Widget {
public:
    // The values are what the "kind" attribute holds. Start accepts the range from HiddenObject to
    // SpotTheDifference by comparing its ends, so the kinds must stay consecutive.
    enum Kind { None = 0, HiddenObject = 1, Riddles = 2, Mosaic = 3, SpotTheDifference = 4 };

    // A Mosaic stage needs picture, every other kind needs file; Start refuses a stage that lacks
    // its own.
    struct Stage {
        std::string name;
        int kind = None;
        std::string file;
        std::string picture;
    };

    CardGameBench(const std::string& name, const TiXmlElement* xml)
        : GUI::Widget(name, xml), titles_("", ""), mosaic_(xml ? xml->FirstChildElement("MosaicSettings") : nullptr)
    {
        // A null xml gives a bench without stages, on which each "Start" only logs an error.
        for (const TiXmlElement* s = xml ? xml->FirstChildElement("Stage") : nullptr; s;
             s = s->NextSiblingElement("Stage")) {
            Stage stage;
            stage.name = Xml::ReadString(s, "name");
            stage.kind = Xml::ReadInt(s, "kind");
            stage.file = Xml::ReadString(s, "file");
            stage.picture = Xml::ReadString(s, "picture");
            stages_.push_back(stage);
        }
    }

    void AcceptMessage(const Message& message) override
    {
        if (message.is("Start")) {
            Start(message.getData());
        } else if (message.is("HintIspy", "press")) {
            // A hint for a game other than the running one is dropped here and not passed on to
            // mosaic_.
            if (kind_ == HiddenObject || kind_ == Riddles)
                ho_.ShowHint();
        } else if (message.is("HintStd", "press")) {
            if (kind_ == SpotTheDifference)
                std_.ShowHint();
        } else if (message.is("HintMosaic", "press")) {
            if (kind_ == Mosaic)
                mosaic_.ShowHint();
        } else {
            // Any other message goes to mosaic_, whichever game is running.
            mosaic_.AcceptMessage(message);
        }
    }

    // It stands for the whole play area.
    bool HitTest(const IPoint&) override { return true; }

    bool MouseDown(const IPoint& p) override
    {
        // The right button never counts as a click. It turns in a mosaic, does nothing in the
        // other games, and is still reported as handled while a game runs.
        if (Core::Input::IsRightButtonDown()) {
            if (kind_ == Mosaic)
                mosaic_.Turn();
            return kind_ != None;
        }
        // With kPicture at (82, 132), a press at (100, 150) reaches the game as (18, 18).
        if (kind_ == HiddenObject || kind_ == Riddles)
            ho_.Click(FPoint(p - kPicture));
        else if (kind_ == Mosaic)
            mosaic_.Click(p - kPicture);
        else if (kind_ == SpotTheDifference)
            std_.Click(p);
        return kind_ != None;
    }

    void MouseMove(const IPoint& p) override
    {
        if (kind_ == Mosaic)
            mosaic_.MouseMove(p - kPicture);
        if (kind_ == SpotTheDifference)
            std_.MouseMove(p);
    }

    void Update(float dt) override
    {
        switch (kind_) {
        case HiddenObject:
        case Riddles:
            ho_.Update(dt);
            titles_.Update(dt);
            break;
        case Mosaic:
            mosaic_.Update(dt);
            break;
        case SpotTheDifference:
            std_.Update(dt);
            break;
        default:
            break;
        }
        // A finished game stays finished on later updates, so told_ is needed to keep the message
        // from going out every frame.
        if (kind_ != None && !told_ && IsRunningGameFinished()) {
            told_ = true;
            Core::messageManager.putMessage(Message("CardGameFinished", running_));
        }
    }

    void Draw() override
    {
        Render::RenderDeviceImpl& device = *Render::device;
        switch (kind_) {
        case HiddenObject:
        case Riddles:
            ho_.DrawPicture(1.0f, FPoint(kPicture), false);
            ho_.DrawOverlay(FPoint(kPicture));
            device.PushMatrix();
            device.Translate(math::Vector3(460.0f, 392.0f, 0.0f));
            titles_.Draw();
            device.PopMatrix();
            break;
        case SpotTheDifference:
            std_.DrawFirstPicture();
            std_.DrawSecondPicture();
            std_.DrawEffects();
            std_.DrawOverlay();
            break;
        case Mosaic:
            // The picture is rendered when a draw first finds the texture without content. This
            // comes before PushMatrix because RenderMosaicPicture switches targets and ends by
            // calling Begin2D.
            if (!texture_.HasContent())
                RenderMosaicPicture();
            device.PushMatrix();
            device.Translate(math::Vector3(static_cast<float>(kPicture.x), static_cast<float>(kPicture.y), 0.0f));
            mosaic_.DrawBackground();
            mosaic_.DrawForeground();
            device.PopMatrix();
            break;
        default:
            break;
        }
    }

    bool IsRunningGameFinished()
    {
        switch (kind_) {
        case HiddenObject:
        case Riddles:
            return ho_.IsFinished();
        case Mosaic:
            return mosaic_.GetState() == MosaicGrid::Finished;
        case SpotTheDifference:
            return std_.IsFinished();
        default:
            return false;
        }
    }

    int GetKind() const { return kind_; }
    const std::string& GetRunning() const { return running_; }
    Ho::Scene& GetHiddenObjectScene() { return ho_; }
    StdScene& GetStdScene() { return std_; }
    MosaicGrid& GetMosaic() { return mosaic_; }
    MosaicTexture& GetMosaicTexture() { return texture_; }
    EffectText& GetTitleList() { return titles_; }

    // The games are drawn at this corner and the mouse is measured from it, so both must use the
    // same value for clicks to land on what is seen.
    static inline const IPoint kPicture{82, 132};

private:
    // Returns null, after logging, if the layer or the panel is not there. The panel is borrowed
    // from the layer, not owned.
    GUI::Widget* Panel(const std::string& name)
    {
        Layer* layer = Core::gui.getLayer(GetLayerName());
        GUI::Widget* panel = layer ? layer->getWidget(name) : nullptr;
        if (!panel)
            Log::Instance().WriteError("CardGameBench: no panel \"" + name + "\"");
        return panel;
    }

    void SlideIn(GUI::Widget* panel)
    {
        if (panel)
            panel->AcceptMessage(Message("move to in", "", 0));
    }

    void RenderMosaicPicture()
    {
        texture_.BeginRender(Color(std::string("#FF0000FF")));
        // Without a picture the texture keeps the plain clear colour, and the game can still be
        // drawn.
        if (mosaicPicture_) {
            Render::device->SetColorARGB(0xFFFFFFFFu);
            mosaicPicture_->Draw(IPoint(0, 0));
        }
        texture_.EndRender();
        // The 2D set-up is made again after the target is left, because Draw goes on drawing to
        // the screen from here.
        Render::device->Begin2D();
    }

    void Start(const std::string& name)
    {
        const Stage* stage = nullptr;
        // The loop does not stop at a match, so of several stages with one name the last is
        // played.
        for (const Stage& s : stages_)
            if (s.name == name)
                stage = &s;
        if (!stage) {
            Log::Instance().WriteError("CardGameBench: no stage \"" + name + "\"");
            return;
        }
        const bool isMosaic = stage->kind == Mosaic;
        // All checks come before any member changes, so a refused stage leaves the running game as
        // it was.
        if ((isMosaic && stage->picture.empty()) || (!isMosaic && stage->file.empty()) || stage->kind < HiddenObject ||
            stage->kind > SpotTheDifference) {
            Log::Instance().WriteError("CardGameBench: stage \"" + name + "\" has no file or picture to play");
            return;
        }
        kind_ = stage->kind;
        running_ = stage->name;
        // Cleared on every start, so playing the same stage again reports its end again.
        told_ = false;
        switch (kind_) {
        case HiddenObject:
        case Riddles:
            ho_.SetPanel(Panel("BookIspyPanel"));
            ho_.Start(stage->file, &titles_, false);
            SlideIn(ho_.GetPanel());
            break;
        case Mosaic: {
            mosaicPicture_ = Core::resourceManager.GetTexture(stage->picture);
            GUI::Widget* panel = Panel("BookMosaicPanel");
            mosaic_.SetProgressReceiver(panel);
            // The old content is released so that the next Draw renders the picture just chosen
            // instead of showing the previous stage's.
            texture_.Release();
            mosaic_.StartGame(&texture_, false);
            SlideIn(panel);
            break;
        }
        case SpotTheDifference:
            std_.SetPanel(Panel("BookStdPanel"));
            std_.Load(stage->file);
            SlideIn(std_.GetPanel());
            break;
        default:
            break;
        }
    }

    std::vector<Stage> stages_;
    int kind_ = None;
    std::string running_;
    bool told_ = false;
    // Declared before ho_, which is given its address in Start, so it is destroyed after ho_.
    EffectText titles_;
    Ho::Scene ho_;
    StdScene std_;
    // Likewise declared before mosaic_, which is given a pointer to it.
    MosaicTexture texture_;
    MosaicGrid mosaic_;
    // Comes from the resource manager and is not deleted here. It stays null until a mosaic stage
    // starts.
    Render::Texture* mosaicPicture_ = nullptr;
};
