#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "builder/DataReader.h"

// Walks the game-wide sections of unscrambled game data the way the runtime reads
// them, checking the counts and kinds it meets; what it saw is kept for tests.
class GameSections {
public:
    GameSections(DataReader& game, int termCount) : m_game(game), m_termCount(termCount) {}

    // The header up to the live-link port; keeps the debug flag.
    void Header() {
        for (int i = 0; i < 7; i++)
            m_game.Text();
        m_game.U8();
        m_game.U32();
        m_game.U8();
        m_game.U8();
        debug = m_game.U8() != 0;
        m_game.U8();
        m_game.Text();
        m_game.U64();
        if (m_game.U16() != 0) {
            m_game.U8();
            m_game.U8();
        }
    }

    // Symbols to the scenario.
    void BeforeItems() {
        m_game.Text();
        for (int i = 0; i < 16 * 3; i++)
            m_game.U8();
        for (int i = 0; i < 4; i++)
            m_game.U8();
        m_game.Text();
        m_game.U16();
        for (int i = 0; i < 2; i++)
            m_game.Text();
        m_game.U8();
        m_game.U8();
        for (int i = 0; i < 3; i++)
            m_game.Text();
        m_game.Text();
        m_game.U8();
        const int languages = m_game.U8();
        for (int i = 0; i < languages; i++) {
            languageNames.push_back(m_game.Text());
            cjk.push_back(m_game.U8() != 0);
            m_game.U8();
            m_game.U16();
            m_game.U16();
        }
        for (int i = 0; i < m_termCount * languages; i++)
            m_game.Wide();
        for (int i = 0; i < languages; i++)
            for (std::u16string line = m_game.Wide(); !line.empty() && !m_game.overrun;
                 line = m_game.Wide())
                credits.push_back(line);
        m_game.U16();
        m_game.U16();
        m_game.U8();
        m_game.U8();
        gameFontPages = FontBlock();
        for (int i = 0; i < 9; i++)
            m_game.Text();
        m_game.U32();
        for (int i = 0; i < 4; i++)
            m_game.U8();
        m_game.U32(); // the balloon's sides, or 0
        for (int i = 0; i < 8; i++)
            m_game.U8();
        m_game.U8();
        m_game.U16();
        m_game.U16();
        for (int i = 0; i < 2 + 4; i++)
            m_game.U8();
        m_game.U8();
        m_game.Text();
        for (int i = 0; i < 3; i++)
            m_game.U8();
        for (int i = 0; i < 17; i++)
            LayoutEntry();
        for (int i = 0; i < 4; i++)
            m_game.U8();
        m_game.U16();
        m_game.U16();
        m_game.U8();
        m_game.Text();
        m_game.Text();
        m_game.U8();
        const int chapters = m_game.U8();
        for (int i = 0; i < chapters; i++) {
            chapterNumbers.push_back(m_game.U8());
            if (chapterNumbers.back() != 0) Skip(m_game.U32());
        }
        Script();
        scenarioAt = m_game.Position();
        Scenario();
        EXPECT_FALSE(m_game.overrun);
    }

    // The CJK fonts to the effect names.
    void AfterItems() {
        for (std::string name = m_game.Text(); !name.empty() && !m_game.overrun;
             name = m_game.Text()) {
            cjkFonts.push_back(name);
            const size_t from = m_game.Position();
            FontBlock();
            cjkBlocks.emplace_back(from, m_game.Position() - from);
        }
        for (int i = 0; i < 2; i++) {
            images.push_back(Tile());
            m_game.U8();
        }
        for (int i = 0; i < 2 + 32; i++)
            images.push_back(Tile());
        for (int i = 0; i < 6; i++) {
            images.push_back(Tile());
            m_game.Text();
            m_game.U8();
        }
        preloadSounds = m_game.U8();
        const int sounds = m_game.U16();
        for (int i = 0; i < sounds; i++) {
            m_game.U32();
            m_game.U32();
            soundTitles.push_back(m_game.Text());
            for (int k = 0; k < 4; k++)
                m_game.U32();
        }
        m_game.Text();
        m_game.Text();
        if (checks) {
            EXPECT_FALSE(m_game.overrun);
        }
    }

    // A font block with its slot: the graphics position and the page sizes.
    struct FONT {
        uint32_t position = 0;
        std::vector<uint32_t> pageSizes;
        uint32_t End() const {
            uint32_t end = position;
            for (uint32_t size : pageSizes)
                end += size;
            return end;
        }
    };
    FONT FontBlock() {
        FONT font;
        font.position = m_game.U32();
        const int tag = m_game.U16();
        if (checks) {
            EXPECT_EQ(tag, 0);
        }
        m_game.U8();
        m_game.U16();
        const int pages = m_game.U8();
        for (int i = 0; i < 5; i++)
            m_game.U8();
        const int chars = m_game.U16();
        Skip(8u * uint32_t(chars));
        for (int i = 0; i < pages; i++)
            font.pageSizes.push_back(m_game.U32());
        return font;
    }

    // Off: what does not read is only seen in the reader's overrun.
    bool checks = true;
    bool debug = false;
    std::vector<std::string> languageNames;
    std::vector<bool> cjk;
    std::vector<std::u16string> credits;
    FONT gameFontPages;
    std::vector<int> chapterNumbers;
    size_t scenarioAt = 0;
    std::vector<uint32_t> boxTypes;
    std::vector<std::string> cjkFonts;
    std::vector<std::pair<size_t, size_t>> cjkBlocks; // place and length of each

    std::vector<uint32_t> images;       // each record's size, 0 for none
    std::vector<uint32_t> imageOffsets; // of the records that are there
    int preloadSounds = 0;
    std::vector<std::string> soundTitles;

private:
    void Skip(uint32_t count) {
        for (uint32_t i = 0; i < count && !m_game.overrun; i++)
            m_game.U8();
    }
    void LayoutEntry() {
        if (m_game.U8() == 0) return;
        for (int i = 0; i < 4; i++)
            m_game.U16();
        for (int i = 0; i < 9; i++)
            m_game.U8();
        m_game.U16();
        m_game.U16();
    }
    void Script() {
        const int count = m_game.U16();
        for (int i = 0; i < count && !m_game.overrun; i++) {
            m_game.U16();
            m_game.U16();
            m_game.U8();
            m_game.Text();
            m_game.U16();
            const int arguments = m_game.U8();
            for (int k = 0; k < arguments; k++)
                m_game.Text();
        }
    }
    void Links() {
        const int count = m_game.U8();
        for (int i = 0; i < count; i++) {
            m_game.U32();
            m_game.U8();
        }
    }
    void Scenario() {
        EXPECT_EQ(m_game.U32(), 0u);
        const uint32_t boxes = m_game.U32();
        for (uint32_t i = 0; i < boxes && !m_game.overrun; i++) {
            const int type = m_game.U16();
            boxTypes.push_back(uint32_t(type));
            m_game.U32();
            if (type == 256 || type == 260) Script();
            if (type == 258 || type == 262) m_game.U32();
            if (type != 260) Script();
            for (int k = 0; k < (type == 261 ? 5 : 2); k++)
                Links();
            m_game.U8();
            if (type == 261) m_game.U8();
            if (debug) {
                m_game.U8();
                m_game.U8();
            }
        }
        ASSERT_FALSE(boxTypes.empty());
        EXPECT_EQ(boxTypes.front(), 257u);
    }
    // A texture record: its size, 0 when there is none.
    uint32_t Tile() {
        const uint32_t size = m_game.U32();
        if (size == 0) return 0;
        m_game.U32();
        imageOffsets.push_back(m_game.U32());
        m_game.U16();
        m_game.U16();
        m_game.U16();
        if (size == 0xFFFFFFFF) m_game.Text();
        return size;
    }

    DataReader& m_game;
    int m_termCount;
};
