#pragma once
// A bare field with the blocks puzzles installed: the test lays the board,
// reads a "Blocks" element into it, drives the mouse in field pixels (the
// view at the origin) and records the field's samples.

#include <SDL_keyboard.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "app/Input.h"
#include "field/play_support.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldView.h"
#include "game/field/features/BlocksPuzzles.h"

namespace blockstest {

class BlocksTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        BlocksDragState::Reset();
        auto made = std::make_unique<BlocksPuzzles>(field.get());
        blocks = made.get();
        field->features[GameField::kBlocksPuzzles] = std::move(made);
        FieldViewRect = IRect(0, 0, 800, 600);
        field->scroll = FPoint(0, 0);
        FieldSounds::SetListener([this](const std::string& name, float) { samples.push_back(name); });
    }
    void TearDown() override
    {
        Button(false);
        SDL_SetModState(KMOD_NONE);
        FieldSounds::SetListener(nullptr);
        BlocksDragState::Reset();
        PlayTest::TearDown();
    }

    // The element inside a level root, read as the level reader does.
    void Read(const std::string& element)
    {
        text_.assign(element.begin(), element.end());
        text_.push_back('\0');
        document_.clear();
        document_.parse<0>(text_.data());
        blocks->ReadLevel(document_);
    }
    // An empty board of w x h squares, then the element.
    void LayAndRead(int w, int h, const std::string& element)
    {
        Lay(std::vector<std::string>(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '1')));
        Read(element);
    }

    static void Button(bool down)
    {
        Core::InputState& input = Core::Input::State();
        if (down)
            input.OnLeftDown();
        else
            input.OnLeftUp();
    }
    // Presses the left button on a field pixel.
    void Press(int x, int y)
    {
        Button(true);
        blocks->Grab(IPoint(x / 44, y / 44), IPoint(x, y));
    }
    void MoveTo(int x, int y) { blocks->MouseMoveAt(IPoint(x, y)); }
    void Release()
    {
        Button(false);
        blocks->Release();
    }
    // Frames of 1/64 s.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            blocks->Update(1.0f / 64.0f);
    }

    BlocksPuzzle& Puzzle(int p = 0) { return *blocks->puzzles[static_cast<std::size_t>(p)]; }
    PuzzleBlock& Block(int b, int p = 0) { return *Puzzle(p).blocks[static_cast<std::size_t>(b)]; }
    IPoint CellOf(int b, int k = 0, int p = 0) { return Block(b, p).pieces[static_cast<std::size_t>(k)]->cell; }
    int Played(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : samples)
            n += s == name;
        return n;
    }
    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    BlocksPuzzles* blocks = nullptr;
    std::vector<std::string> samples;

private:
    std::vector<char> text_;
    rapidxml::xml_document<char> document_;
};

}  // namespace blockstest
