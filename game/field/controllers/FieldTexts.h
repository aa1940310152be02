#pragma once
// The field's announcements: the two panel texts, the long-chain picture, and
// a message delivered to a widget after a delay.

#include <string>

#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "foundation/Message.h"
#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"
#include "game/field/controllers/FieldControllerKind.h"

// "TimeUp" and "NoMovesReshuffle": one text growing in, pulsing and leaving,
// with a glow and a drifting shadow.
class ShowPanelText : public FieldControllerKind {
public:
    void DrawPass3() override;

    std::string text;

    // The three phases at a time clamped to 0..1.
    struct Look {
        float scaleX = 0, scaleY = 0, alpha = 0, glow = 0, drift = 0;
    };
    static Look LookAt(float t);

protected:
    ShowPanelText(const std::string& name, const std::string& textId, GameField* field);
    virtual float CentreX() const = 0;
    virtual Color GlowColour() const = 0;
    // The text again and the sample once.
    void Announce();

private:
    std::string textId_;
};

class ShowTimeUp : public ShowPanelText {
public:
    explicit ShowTimeUp(GameField* field);

protected:
    float CentreX() const override { return 400; }
    Color GlowColour() const override { return Color(255, 128, 64, 255); }
};

class ShowNoMovesReshuffle : public ShowPanelText {
public:
    explicit ShowNoMovesReshuffle(GameField* field);
    // The state reader's: the text and the sample wait for LoadState.
    struct Restoring {};
    ShowNoMovesReshuffle(GameField* field, Restoring);

    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

protected:
    float CentreX() const override;
    Color GlowColour() const override { return Color(64, 255, 64, 255); }
};

class ShowLongChainText : public FieldControllerKind {
public:
    ShowLongChainText(GameField* field, int kind, float startTime, int x, int y);
    explicit ShowLongChainText(GameField* field);

    void DrawPass3() override;
    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    // The creator's position of a chain ending at the cell: screen pixels,
    // kept inside (128..672, 32..568).
    static IPoint PlaceFor(const GameField& field, const IPoint& cell);

    math::Vector3 position;
    int kind = 2;
    int frame = 1;

private:
    void Build();
    SplinePath<float> scaleCurve, rotationCurve, alphaCurve;
};

class DelaySendMessage : public FieldControllerKind {
public:
    DelaySendMessage(const std::string& layer, const std::string& widget, const std::string& message, float delay,
                     GameField* field);
    DelaySendMessage(const std::string& layer, const std::string& widget, const Message& message, float delay,
                     GameField* field);

    std::string layerName;
    std::string widgetName;
    Message message;

protected:
    bool Done() override;

private:
    static float SpeedOf(float delay) { return delay < 0.0001f ? 10000.0f : 1 / delay; }
};
