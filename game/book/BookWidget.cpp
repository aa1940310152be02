/*
 * Builds the book screen from its settings and card files, and carries its bookmarks, titles,
 * bonus-level names and faerie input. The constructor loads textures, settings and cards in that
 * order, since each step uses results of the one before, then hands the book's panels to the quest
 * and field widgets. While it lives, the book is reachable through bookWidget and the turners'
 * hook. Messages prepare or release card resources, and the other small methods forward to the
 * titles and the faerie or fade the highlights frame by frame.
 */
#include "game/book/BookWidget.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

#include "app/Application.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/book/AnimatedPage.h"
#include "game/book/BookIntro.h"
#include "game/book/BookPosition.h"
#include "game/book/BookTurnerHook.h"
#include "game/book/Card.h"
#include "game/book/ChapterTitle.h"
#include "game/book/LaminatingPage.h"
#include "game/book/LevelGroup.h"
#include "game/book/LevelStartTitle.h"
#include "game/book/PageTurnPlan.h"
#include "game/book/Pseudocard.h"
#include "game/book/TitleAnimatedPage.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/cardgames/HoScene.h"
#include "game/cardgames/MosaicGrid.h"
#include "game/cardgames/MosaicTexture.h"
#include "game/cardgames/StdScene.h"
#include "game/state/GameInfo.h"
#include "app/Input.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/TText.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

BookWidget* bookWidget = nullptr;

const IPoint BookWidget::LEFT_CARD_POS(82, 132);
const IPoint BookWidget::RIGHT_TEXT_POS(460, 392);

namespace {

const char* const kElementNames[4] = {"Air", "Fire", "Earth", "Water"};
const char* const kCardList = "Cards/!List.xml";
const char* const kEditorSettings = "Cards/!EditorSettings.xml";

GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

Render::Texture* TextureOf(const std::string& id) { return Core::resourceManager.GetTexture(id); }

// A settings child the book needs; a missing one is logged and read as empty.
const TiXmlElement* Child(const TiXmlElement* xml, const char* name)
{
    // A null parent is accepted and gives null, so lookups can be chained without a check at every
    // level.
    const TiXmlElement* child = xml ? xml->FirstChildElement(name) : nullptr;
    if (!child)
        LogError(std::string("BookWidget: no \"") + name + "\" among its settings; read as empty");
    return child;
}

IPoint ReadPoint(const TiXmlElement* xml, const char* name)
{
    const TiXmlElement* e = Child(xml, name);
    return e ? IPoint(Xml::ReadIntOr(e, "x", 0), Xml::ReadIntOr(e, "y", 0)) : IPoint(0, 0);
}

// The fallback covers both a missing child and a child without a "value".
float ReadValue(const TiXmlElement* xml, const char* name, float fallback = 0.0f)
{
    const TiXmlElement* e = Child(xml, name);
    return e ? Xml::ReadFloatOr(e, "value", fallback) : fallback;
}

void ReadSpline(const TiXmlElement* xml, const char* name, SplinePath<float>& spline)
{
    // Cleared first, so reading again replaces the keys instead of adding to them. A missing child
    // leaves the spline without keys.
    spline.Clear();
    const TiXmlElement* e = Child(xml, name);
    for (const TiXmlElement* key = e ? e->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key"))
        spline.addKey(SplineKey<float>{Xml::ReadFloatOr(key, "value", 0.0f), 0.0f});
    spline.CalculateGradient(false);
}

// A copy of the named prototype, placed and reset; null (logged by the
// library) for an unknown name.
std::unique_ptr<ParticleEffect> PlacedEffect(const std::string& name, const IPoint& at)
{
    // Asked before copying, so an unknown name is reported with its consequence and the caller
    // gets null, which it must allow for.
    if (!EffectLibrary::Instance().Find(name)) {
        LogError("BookWidget: no effect \"" + name + "\"; its place stays empty");
        return nullptr;
    }
    std::unique_ptr<ParticleEffect> effect = EffectLibrary::Instance().Copy(name);
    if (effect) {
        effect->SetPosition(FPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
        effect->Reset();
    }
    return effect;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would give 2 and -2.
int RoundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// The order of the steps matters: LoadTextures measures the bookmarks that ReadSettings places,
// ReadCardList fills the cards that InitCardStages sets, and the layer must be loaded before its
// panels are sent out.
BookWidget::BookWidget(const std::string& name, const TiXmlElement* xml)
    : LeftRightMouseWidget(name, xml)
{
    Core::Application* app = Core::Application::Get();
    const int width = app ? app->GetWidth() : 800;
    const int height = app ? app->GetHeight() : 600;
    // Holders make their targets on first use, in a frame.
    screenTarget_ = std::make_unique<Render::RenderTargetHolder>(width, height, true, false);
    cardTarget_ = std::make_unique<Render::RenderTargetHolder>(kCardWidth, kCardHeight, true, false);
    shadowTarget_ = std::make_unique<Render::RenderTargetHolder>(400, 600, true, true);
    mosaicTexture_ = std::make_unique<MosaicTexture>();

    hoScene_ = std::make_unique<Ho::Scene>();
    stdScene_ = std::make_unique<StdScene>();
    mosaic_ = std::make_unique<MosaicGrid>(Child(xml, "MosaicSettings"));

    // Must come before ReadCardList, which adds each card to these settings.
    editorSettings_.Load(kEditorSettings);

    const int current = GetCurrentCardIndex();
    const int shown = ::GetBookCard();
    leftCard_ = rightCard_ = current;
    // The level group can be 16, one past the last card index, so the bookmarks stop at card 15.
    leftBmkCard_ = rightBmkCard_ = std::min(current, 15);
    // The shown card is stored with the player and may differ from the card of the current level,
    // so both are read.
    turnFrom_ = shown;

    bookWidget = this;
    SetBookWidgetForTurners(this);
    SyncButtons();

    titlePage_ = std::make_unique<TitleAnimatedPage>(Child(xml, "TitleAnimatedPage"));
    titlePage_->Init();

    LoadTextures();
    ReadSettings(xml);
    ReadCardList();
    InitCardStages();

    if (const TiXmlElement* layer = Child(xml, "Layer")) {
        layer_ = std::make_unique<Layer>();
        layer_->Load(layer);
        // The panels are looked up once and kept as plain pointers; loading layer_ again would
        // call for new lookups.
        mosaicPanel_ = layer_->getWidget("BookMosaicPanel");
        ispyPanel_ = layer_->getWidget("BookIspyPanel");
        stdPanel_ = layer_->getWidget("BookStdPanel");
    }
    SendBookInterface();

    UpdatePageTurns(0.0f);

    levelTitle_ = std::make_unique<LevelStartTitle>();
    completeLetters_ = std::make_unique<ChapterTitle>();
    completeLetters_->finished = true;
    tasks_ = std::make_unique<GameTaskQueue>();
    tasks_->LoadTasks("BookTasks.xml");

    // Four elements of eight names each. The order, element first and place second, is what
    // GetExtrasLevelName relies on for its index.
    bonusNames_.reserve(32);
    for (const char* element : kElementNames)
        for (int i = 0; i < 8; ++i)
            bonusNames_.push_back(
                Core::resourceManager.GetText(std::string("ExtrasLevelName_") + element + "_" + std::to_string(i))
                    .ToString());
    hintText_ = Core::resourceManager.GetText("HintClickToContinue").ToString();
    BuildStateParts();
}

BookWidget::~BookWidget()
{
    // Sent while the cards and the finish page still exist. Inside a destructor the call reaches
    // this class's own AcceptMessage, even if the object was of a derived type.
    AcceptMessage(Message("ReleaseCardsResources"));
    editorSettings_.Save();
    // A newer book may have registered itself before this one is destroyed; the comparison keeps
    // its registration intact. The turners' hook is treated the same way.
    if (bookWidget == this)
        bookWidget = nullptr;
    if (GetBookWidgetForTurners() == this)
        SetBookWidgetForTurners(nullptr);
    titlePage_.reset();
    laminatingPage_.reset();
    for (auto& turner : turners_)
        turner.reset();
    bonusNames_.clear();
}

// Looks up every texture by id and derives the bookmark size from one of them. ReadSettings needs
// that size, so this must run first.
void BookWidget::LoadTextures()
{
    mainBackground_ = TextureOf("#MainBackground");
    bookBackground_ = TextureOf("#BookBackground");
    rightPage_ = TextureOf("#BookRightPage");
    leftPage_ = TextureOf("#BookLeftPage");
    leftBmkActive_ = TextureOf("#BookLeftBmkActive");
    leftBmkHighlighted_ = TextureOf("#BookLeftBmkHighlighted");
    leftBmkShadows_ = TextureOf("#BookLeftBmkShadows");
    rightBmkActive_ = TextureOf("#BookRightBmkActive");
    rightBmkInactive_ = TextureOf("#BookRightBmkInactive");
    rightBmkHighlighted_ = TextureOf("#BookRightBmkHighlighted");
    rightBmkShadows_ = TextureOf("#BookRightBmkShadows");
    rightPageShadow_ = TextureOf("#BookRightPageShadow");
    rightPageShadowSimple_ = TextureOf("#BookRightPageShadowSimple");
    rightFrameFinish_ = TextureOf("#RightFrameFinish");
    for (int e = 0; e < 4; ++e) {
        const std::string element = kElementNames[e];
        elementFrames_[e] = TextureOf("#Book" + element + "Ramka");
        leftCardFrames_[e] = TextureOf("#LeftCardFrame" + element);
        textFrames_[e] = TextureOf("#TextFrame" + element);
        rightStdFrames_[e] = TextureOf("#RightStdCardFrame" + element);
        progressIndicators_[e] = TextureOf("#ProgressIndicator" + element);
        // The extras pages reuse the ordinary left card frames; a change to those shows in both.
        extrasLeftFrames_[e] = leftCardFrames_[e];
        extrasRightFrames_[e] = TextureOf("#ExtrasRightFrame" + element);
        extrasPictures_[e] = TextureOf("#Extras" + element);
    }
    extrasPoint_ = TextureOf("#ExtrasPoint");
    extrasPointActive_ = TextureOf("#ExtrasPointActive");
    extrasLock_ = TextureOf("#ExtrasLock");
    extrasCompleted_ = TextureOf("#ExtrasCompleted");
    extrasCompletedActive_ = TextureOf("#ExtrasCompletedActive");
    // The texture holds four bookmarks stacked in a column, so one is a quarter of its height. U
    // and V are the parts of the allocated surface the picture fills: a 60 by 400 picture in a 64
    // by 512 surface gives a height of 100, U 0.9375 and V 0.78125. An allocated size of 0 gives 1
    // instead of a division by zero.
    if (leftBmkActive_) {
        const float w = static_cast<float>(leftBmkActive_->width);
        const float h = static_cast<float>(leftBmkActive_->height);
        bmkWidth_ = w;
        bmkHeight_ = h / 4.0f;
        bmkU_ = leftBmkActive_->allocatedWidth > 0 ? w / static_cast<float>(leftBmkActive_->allocatedWidth) : 1.0f;
        bmkV_ = leftBmkActive_->allocatedHeight > 0 ? bmkHeight_ * 4.0f / static_cast<float>(leftBmkActive_->allocatedHeight)
                                                    : 1.0f;
    }
}

// Reads the layout, speeds and timings and creates the page turners. A missing child is logged and
// mostly replaced by zeros; where a block is guarded by its child, the members keep the values
// they had.
void BookWidget::ReadSettings(const TiXmlElement* xml)
{
    if (const TiXmlElement* effects = Child(xml, "ActiveBookmarkEffects")) {
        int i = 0;
        // The index advances even when an effect could not be made, so the following effects still
        // belong to their own elements. Entries after the fourth are ignored.
        for (const TiXmlElement* e = effects->FirstChildElement("effect"); e && i < 4;
             e = e->NextSiblingElement("effect"), ++i)
            bmkEffects_[i] = PlacedEffect(Xml::ReadStringOr(e, "name", ""),
                                          IPoint(Xml::ReadIntOr(e, "x", 0), Xml::ReadIntOr(e, "y", 0)));
    }
    highlightSpeed_ = ReadValue(xml, "BookmarkHighlightSpeed");
    leftBmkAnchor_ = ReadPoint(xml, "LeftBmkAnchor");
    rightBmkAnchor_ = ReadPoint(xml, "RightBmkAnchor");
    shadowBmkAnchor_ = ReadPoint(xml, "ShadowBmkAnchor");
    // The settings hold one outline for each side; every bookmark gets a copy moved to its anchor
    // and its row.
    PointPolygon leftTemplate;
    PointPolygon rightTemplate;
    leftTemplate.Load(Child(xml, "LeftBmkPoly"));
    rightTemplate.Load(Child(xml, "RightBmkPoly"));
    for (int k = 0; k < 4; ++k) {
        // Air lies lowest, Water highest.
        const int dy = RoundHalfAway(static_cast<float>(k) * bmkHeight_);
        // Each offset is rounded from the exact product, so the error does not add up: a height of
        // 37.5 gives 0, 38, 75 and 113.
        leftBmkPolys_[k] = leftTemplate;
        leftBmkPolys_[k].Offset(IPoint(leftBmkAnchor_.x, leftBmkAnchor_.y + dy));
        rightBmkPolys_[k] = rightTemplate;
        rightBmkPolys_[k].Offset(IPoint(rightBmkAnchor_.x, rightBmkAnchor_.y + dy));
    }
    leftPagePoly_.Load(Child(xml, "LeftPagePoly"));
    rightPagePoly_.Load(Child(xml, "RightPagePoly"));
    bmkAlphaSpeed_ = ReadValue(xml, "BmkAlphaSpeed");
    if (const TiXmlElement* e = Child(xml, "BmkDarkeningStep"))
        darkeningStep_ = Xml::ReadIntOr(e, "value", 0);
    darkeningSpeed_ = ReadValue(xml, "BmkDarkeningSpeed");

    // All five turners come from the first "AnimatedPage".
    const TiXmlElement* pageSettings = Child(xml, "AnimatedPage");
    // Each turner loads its model here, so the first page turn does not have to.
    for (auto& turner : turners_) {
        turner = std::make_unique<AnimatedPage>(pageSettings);
        turner->LoadModel();
    }
    laminatingPage_ = std::make_unique<LaminatingPage>(Child(xml, "LaminatingPage"));
    laminatingPage_->Init();
    if (const TiXmlElement* e = Child(xml, "PagingMidTime")) {
        midTimeForward_ = Xml::ReadFloatOr(e, "forward", 0.5f);
        midTimeBackward_ = Xml::ReadFloatOr(e, "backward", 0.5f);
    }
    if (const TiXmlElement* e = Child(xml, "PagingTimings")) {
        pagingInterval_ = Xml::ReadFloatOr(e, "interval", 0.0f);
        pagingDuration_ = Xml::ReadFloatOr(e, "duration", 1.0f);
    }
    ReadSpline(xml, "ShadowWidthSplineForward", shadowForward_);
    ReadSpline(xml, "ShadowWidthSplineBackward", shadowBackward_);
    ReadSpline(xml, "LamShadowWidthSpline", shadowLaminating_);
    if (const TiXmlElement* e = Child(xml, "LaminatingPageEffect")) {
        laminatingEffectPos_ = IPoint(Xml::ReadIntOr(e, "x", 0), Xml::ReadIntOr(e, "y", 0));
        laminatingEffect_ = PlacedEffect(Xml::ReadStringOr(e, "name", ""), laminatingEffectPos_);
        // PlacedEffect has just reset the effect; the pause keeps it from running before the
        // lamination.
        if (laminatingEffect_)
            laminatingEffect_->Pause();
        laminatingEffectStart_ = Xml::ReadFloatOr(e, "start", 0.0f);
    }
    leftFramePos_ = ReadPoint(xml, "LeftFramePos");
    rightFramePos_ = ReadPoint(xml, "RightFramePos");
    rightStdFramePos_ = ReadPoint(xml, "RightStdFramePos");

    const TiXmlElement* indicators = Child(xml, "Indicators");
    int elements = 0;
    bool complete = indicators != nullptr;
    // Reads at most four elements of five positions. An element with fewer clears the flag for
    // good, while extra entries are skipped without a word.
    for (const TiXmlElement* e = indicators ? indicators->FirstChildElement("Element") : nullptr; e && elements < 4;
         e = e->NextSiblingElement("Element"), ++elements) {
        int i = 0;
        for (const TiXmlElement* p = e->FirstChildElement("Position"); p && i < 5;
             p = p->NextSiblingElement("Position"), ++i)
            indicators_[elements][i] = IPoint(Xml::ReadIntOr(p, "x", 0), Xml::ReadIntOr(p, "y", 0));
        complete = complete && i == 5;
    }
    // A missing "Indicators" was already logged by Child, so only an incomplete one is reported
    // here.
    if (indicators && (!complete || elements < 4))
        LogError("BookWidget: \"Indicators\" holds fewer than 4 elements of 5 positions; the rest stand at (0, 0)");
    drawingDelayStd_ = ReadValue(xml, "DrawingDelayStD");
    stdGlareTime_ = ReadValue(xml, "StDGlareTime");
}

// Creates one Card for each entry of the list, in file order, and the finish page after them. The
// order is the card index used throughout the book. Any failure is logged and leaves the book
// usable with fewer or empty cards.
void BookWidget::ReadCardList()
{
    Xml::TiXmlDocument list;
    const TiXmlElement* root = list.LoadFile(kCardList) ? list.RootElement() : nullptr;
    if (!root)
        LogError(std::string("BookWidget: card list ") + kCardList + " could not be read; the book has no cards");
    const TiXmlElement* flow = root ? root->FirstChildElement("GameFlow") : nullptr;
    if (root && !flow)
        LogError(std::string("BookWidget: card list ") + kCardList + " has no \"GameFlow\"");
    for (const TiXmlElement* e = flow ? flow->FirstChildElement("Card") : nullptr; e;
         e = e->NextSiblingElement("Card")) {
        if (static_cast<int>(cards_.size()) >= kMaxCards) {
            LogError(std::string("BookWidget: card list ") + kCardList + " names more than 16 cards; the rest are not read");
            break;
        }
        const std::string file = Xml::ReadStringOr(e, "filename", "");
        // The size before the push is the index this card is about to get, so the editor settings
        // and cards_ number it alike.
        editorSettings_.AddCard(static_cast<int>(cards_.size()), file);
        Xml::TiXmlDocument document;
        const TiXmlElement* cardRoot = document.LoadFile(file.c_str()) ? document.RootElement() : nullptr;
        if (!cardRoot)
            LogError("BookWidget: card file \"" + file + "\" could not be read; the card is empty");
        // An unreadable file still adds a card, made from null; dropping it would shift the index
        // of every card after it. The element belongs to the document of this pass and is gone
        // when the pass ends, so a Card can read it only while being constructed.
        cards_.push_back(std::make_shared<Card>(cardRoot));
    }
    const TiXmlElement* finish = root ? root->FirstChildElement("Finish") : nullptr;
    const TiXmlElement* faeries = finish ? finish->FirstChildElement("Faeries") : nullptr;
    if (root && !faeries)
        LogError(std::string("BookWidget: card list ") + kCardList + " has no \"Finish\"/\"Faeries\"");
    // Created even when the list is unreadable, so finish_ is set once this method has run.
    finish_ = std::make_shared<Pseudocard>(faeries ? Xml::ReadStringOr(faeries, "filename", "") : std::string());
}

// Brings the cards in line with the player's progress. With current card 5 and slot 2, cards 0 to
// 4 show their last stage, card 5 stage 2 and the rest stage 0. At level 64 outside Extras, the
// current card is complete too.
void BookWidget::InitCardStages()
{
    GameInfo* info = Info();
    const int c = GetCurrentCardIndex();
    const bool allDone = info && !info->IsExtras() && info->GetLevel() == 64;
    // The current card shows as many stages as the player's place in its group.
    const int slot = info ? GetLevelSlot(*info) : 0;
    for (int i = 0; i < static_cast<int>(cards_.size()); ++i) {
        Card& card = *cards_[static_cast<std::size_t>(i)];
        if (i < c || (i == c && allDone))
            card.LastStage();
        else if (i == c)
            card.SetStage(slot);
        else
            card.SetStage(0);
    }
}

// Sends nothing unless both receiving layers are loaded, so the quest and the field get the panels
// together or not at all.
void BookWidget::SendBookInterface()
{
    if (!layer_ || !Core::gui.IsLayerLoaded("QuestLayer") || !Core::gui.IsLayerLoaded("GameLayer"))
        return;
    Layer* quest = Core::gui.getLayer("QuestLayer");
    Layer* game = Core::gui.getLayer("GameLayer");
    if (!quest || !game)
        return;
    Message message("SetBookInterface");
    for (const char* panel : {"BookCardsPanel", "BookTopPanel", "BookQuestPanel", "BookBottomPanel", "BookExtrasPanel"})
        message.getVariables().setWidget(panel, layer_->getWidget(panel));
    if (GUI::Widget* w = quest->getWidget("QuestWidgetName"))
        w->AcceptMessage(message);
    if (GUI::Widget* w = game->getWidget("GameField"))
        w->AcceptMessage(message);
}

// Null for an index without a card, such as group 16 in a book of 16 cards. The pointer is
// borrowed from cards_.
Card* BookWidget::CardAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(cards_.size()))
        return nullptr;
    return cards_[static_cast<std::size_t>(index)].get();
}

AnimatedPage* BookWidget::GetTurner(int i) const
{
    return i >= 0 && i < kTurners ? turners_[static_cast<std::size_t>(i)].get() : nullptr;
}

ParticleEffect* BookWidget::GetBookmarkEffect(int element) const
{
    return element >= 0 && element < 4 ? bmkEffects_[static_cast<std::size_t>(element)].get() : nullptr;
}

const IPoint& BookWidget::GetIndicatorPosition(int element, int i) const
{
    // The position index is clamped to 0 .. 4, so an index past the end gives the last position.
    return indicators_[static_cast<std::size_t>(Element(element))][static_cast<std::size_t>(std::clamp(i, 0, 4))];
}

const std::string& BookWidget::GetExtrasLevelName(int element, int place) const
{
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    // Element 2, place 3 gives index 19, the text "ExtrasLevelName_Earth_3". Both parts are
    // checked on their own, since a place of 8 would otherwise give a name of the next element.
    const int index = element * 8 + place;
    if (element < 0 || element > 3 || place < 0 || place > 7 || index >= static_cast<int>(bonusNames_.size()))
        return none;
    return bonusNames_[static_cast<std::size_t>(index)];
}

void BookWidget::SelectBonusLevel(int element, int place)
{
    // A place outside 0 .. 7 clears the selection to -1, for which GetExtrasLevelName returns an
    // empty name. An invalid element changes nothing.
    if (element >= 0 && element < 4)
        selectedBonus_[static_cast<std::size_t>(element)] = place >= 0 && place < 8 ? place : -1;
}

// Answers two queries; anything else comes back unchanged, so the asker must look at the publisher
// of the answer.
Message BookWidget::QueryState(const Message& message)
{
    if (message.getPublisher() == "GetBookWidgets") {
        Message answer("Good");
        for (const char* panel : {"BookBottomPanel", "BookFinishPanel", "BookExtrasPanel"})
            answer.getVariables().setWidget(panel, layer_ ? layer_->getWidget(panel) : nullptr);
        return answer;
    }
    if (message.getPublisher() == "GetExtrasLevelName") {
        const int element = Element(extrasElement_);
        // No bonus level selected has no name.
        return Message("ExtrasLevelName", GetExtrasLevelName(element, selectedBonus_[static_cast<std::size_t>(element)]));
    }
    return message;
}

// Handles the card resources itself and passes other messages on. The result of ::GetBookCard() is
// dropped on purpose: the call creates a missing stored card or replaces one outside 0 .. 16.
void BookWidget::AcceptMessage(const Message& message)
{
    const std::string& what = message.getPublisher();
    if (what == "ReleaseCardsResources") {
        for (const auto& card : cards_)
            card->ReleaseLayerResources();
        if (finish_)
            finish_->ReleaseLayers();
    } else if (what == "InitCardsResources") {
        // The GL device keeps no unused resources to release first.
        ::GetBookCard();
        PrepareCardResources();
    } else {
        AcceptStateMessage(message);
    }
}

void BookWidget::PrepareCardResources()
{
    for (const auto& card : cards_)
        card->SyncResources();
    if (finish_)
        finish_->UploadLayers();
}

int BookWidget::GetCurrentCardIndex() const { return GetLevelGroupIndex(); }

// The leading :: is required: without it the name would find this method and call itself without
// end.
int BookWidget::GetBookCard() const { return ::GetBookCard(); }

void BookWidget::GoToCard(int index) { TurnToCard(index, false); }

bool BookWidget::IsCardAtRest() const
{
    // The state must equal its target as well; a book in state 2 that is already heading elsewhere
    // is not at rest.
    return (state_ == 2 && targetState_ == 2) || (state_ == 6 && targetState_ == 6);
}

void BookWidget::StepIconCursor()
{
    // Only the cursor moves: a running turn keeps its target.
    if (iconCursor_ < 0)
        iconCursor_ = ::GetBookCard();
    // With no cards the limit becomes 0 instead of -1, because clamp needs its lower bound not to
    // exceed the upper. With 16 cards, a cursor starting from card 16 is brought back to 15.
    const int last = std::max(0, static_cast<int>(cards_.size()) - 1);
    iconCursor_ = std::clamp(iconCursor_ + (turningForward_ ? 1 : -1), 0, last);
}

// The title methods use levelTitle_ unchecked, so they may be called only once the constructor has
// made it.
bool BookWidget::IsTitleHidden() const { return levelTitle_->IsFinished(); }
void BookWidget::UpdateTitle(float dt) { levelTitle_->Update(dt); }
void BookWidget::DrawTitle()
{
    if (!levelTitle_->IsFinished())
        levelTitle_->Draw();
}
void BookWidget::RestartTitle() { levelTitle_->Build(); }

// The faerie is fetched for each call and may be null. A paused one gets no mouse input, no
// updates and no drawing, so these conditions should stay alike in all the forwarding methods.
MyFaerieWidget* BookWidget::GetFaerie() { return MyFaerieWidget::GetRegistered(); }

bool BookWidget::IsFaerieShowing()
{
    const MyFaerieWidget* faerie = GetFaerie();
    return faerie && faerie->GetState() != 0;
}

bool BookWidget::IsFaeriePaused()
{
    const MyFaerieWidget* faerie = GetFaerie();
    return faerie && faerie->IsPaused();
}

// True only when the faerie took the press, so the caller can then keep it from the book.
bool BookWidget::FaerieMouseDown(const IPoint& p)
{
    MyFaerieWidget* faerie = GetFaerie();
    return faerie && !faerie->IsPaused() && faerie->MouseDown(p);
}

void BookWidget::FaerieMouseUp(const IPoint& p)
{
    MyFaerieWidget* faerie = GetFaerie();
    if (faerie && !faerie->IsPaused())
        faerie->MouseUp(p);
}

void BookWidget::FaerieMouseMove(const IPoint& p)
{
    MyFaerieWidget* faerie = GetFaerie();
    if (faerie && !faerie->IsPaused())
        faerie->MouseMove(p);
}

void BookWidget::UpdateFaerie(float dt)
{
    MyFaerieWidget* faerie = GetFaerie();
    if (faerie && !faerie->IsPaused())
        faerie->Update(dt);
}

void BookWidget::DrawFaerie()
{
    MyFaerieWidget* faerie = GetFaerie();
    if (faerie && !faerie->IsPaused())
        faerie->Draw();
}

void BookWidget::UpdateBookmarkHighlights(float dt)
{
    // In this state the front fades out in half a second from full, and the highlights stay as
    // they are.
    if (state_ == 7) {
        frontAlpha_ = std::max(0.0f, frontAlpha_ - 2.0f * dt);
        return;
    }
    // The outlines are in the layer's coordinates, so the layer's offset is taken off the mouse
    // position before the test.
    const IPoint mouse = Core::Input::GetMousePos() - GetLayerOffset();
    for (int i = 0; i < 8; ++i) {
        // Indices 0 to 3 are the left bookmarks and 4 to 7 the right ones: index 6 tests
        // rightBmkPolys_[2].
        const PointPolygon& polygon = i < 4 ? leftBmkPolys_[i] : rightBmkPolys_[i - 4];
        float& h = highlight_[static_cast<std::size_t>(i)];
        if (polygon.Contains(mouse))
            h = std::min(1.0f, h + highlightSpeed_ * dt);
        else
            h = std::max(0.0f, h - highlightSpeed_ * dt);
    }
}

void BookWidget::UpdateExtrasHover(float dt)
{
    for (std::size_t i = 0; i < extrasHover_.size(); ++i) {
        float& alpha = extrasHover_[i];
        // At 5 per second a full fade takes 0.2 seconds, and a frame of 0.05 seconds moves it by
        // 0.25. The clamp absorbs the overshoot of a long frame.
        alpha = std::clamp(alpha + (HitExtrasItem(static_cast<int>(i)) ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    }
}
