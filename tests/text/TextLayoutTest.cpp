/*
 * Lays out short texts with the default font and checks the resulting geometry: line breaks, pen
 * positions, colours, visibility and the glyph pixels in the atlas. Tests set the shared style,
 * call Lay, then read geometry, which holds the result of the latest layout only. Most expected
 * numbers follow from the font size of 40, at which an ideograph advances 40 units. The y axis
 * points up and the box hangs below the origin, so baselines are negative and fall from line to
 * line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/Text.h"
#include "text/TextSystem.h"

using namespace eng;

namespace {

class TextLayoutTest : public EngineTest {
protected:
    // The base class builds the engine before this initializer runs, so the text system is asked
    // for its font with an engine in place.
    Font& font = TextSystem::Get().DefaultFont();
    TextLayout layout;
    TextGeometry geometry;
    TextStyle style;

    TextLayoutTest() { style.fontSize = 40.0f; }

    // A box whose top-left corner is the origin.
    void Lay(const std::string& text, float width = 1000.0f, float height = 200.0f) {
        // The box is given by its lower-left corner and size: a height of 200 spans y from -200 to
        // 0.
        layout.Build(text, style, font, Vec2(0.0f, -height), Vec2(width, height), geometry);
    }
    // Descent is a signed offset from the baseline, negative below it, so subtracting it adds to
    // the height.
    float LineHeight() const { return (font.Metrics().ascent - font.Metrics().descent) * style.fontSize; }
    int Visible() const {
        int n = 0;
        for (const TextCharacter& c : geometry.characters) n += c.isVisible;
        return n;
    }
};

// Every player-facing text the game quotes, Chinese and ASCII.
const char* const QuotedTexts[] = {
    "金币数+4", "恢复2点生命值", "本次关卡商店免费刷新", "下一发造成伤害的子弹一击必杀", "随机清除敌人的一个特性",
    "生命值上限+1", "???\n通过此关解锁。", "被敌人禁用", "破损的圣经，无法再次触发", "正在清理现场", "新的一轮",
    "金币不够", "道具栏已满", "使用", "到达使用上限", "。。。。", "现在还没到时候!", "不能太贪心!",
    "或许你现在可以按按钮了", "我会给你必要的奖励", "但你要付出一定代价", "有趣。。。", "那你应该想到后果的", "取消",
    "你救出了{0}位家人", "你来了。。。很好", "让我们来玩一场游戏吧", "只要你活着，你就有可能救出你的家人",
    "先让我来给你介绍游戏规则", "你需要击败对面的敌人", "而你的武器是这把枪", "这是即将上膛的子弹", "现在，去拿起枪",
    "很好，你需要给枪装弹", "装弹会以随机的顺序装弹", "接下来你可以选择朝自己开枪还是朝敌人开枪",
    "朝自己开枪后还是你的回合，朝敌人开枪后则交换回合", "开始你的选择吧", "现在让我给你介绍其他东西",
    "这里显示的是已知的子弹信息", "这是敌人的行动序列", "这是道具商店，你可以买道具使用", "以及最后", "开始你的游戏吧",
    "幸运不错。。。", "但接下来就不一定这么好运了", "这是敌人的特性，敌人会更加强大",
    "这是你们的护符，不需要主动使用就能触发", "继续你的游戏吧", "！，。：；？!,.:;?", "Ammo depleted.", "Enemy turn.",
    "Player turn.", "Current shell: Live.", "Current shell: Blank.", "Shell {0} is not blank.",
    "No shell can be confirmed as not blank.", "Buy {0}", "Use", "Refresh Shop", "Choose Reward", "ShotGun",
    "Inspectable Item", "Interaction Target", "Player", "Enemy", "Phone", "0 1", "{0}/{1}", "3/3",
};

}  // namespace

// Line breaks and spaces are skipped because they draw nothing. The warning count at the end also
// catches a text that fell back to a box for a missing glyph.
TEST_F(TextLayoutTest, EveryQuotedTextHasRealGlyphs) {
    ASSERT_TRUE(font.IsLoaded());
    for (const char* text : QuotedTexts) {
        Lay(text);
        for (const TextCharacter& c : geometry.characters) {
            if (!c.isVisible) continue;
            EXPECT_TRUE(font.HasGlyph(c.character)) << text << " U+" << std::hex << static_cast<unsigned>(c.character);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(TextLayoutTest, QuotedChineseLineHasOneQuadPerCharacterAndFullWidthAdvances) {
    Lay("现在还没到时候!");
    ASSERT_EQ(geometry.CharacterCount(), 8);
    EXPECT_EQ(Visible(), 8);
    ASSERT_EQ(geometry.lines.size(), 1u);
    // Four vertices per quad: 8 characters give 32.
    EXPECT_EQ(geometry.meshes[0].vertices.size(), 32u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(geometry.characters[i].advance, 40.0f) << i;  // ideographs are one em wide
        EXPECT_FLOAT_EQ(geometry.characters[i].origin.x, 40.0f * static_cast<float>(i));
    }
    // The width of "!" depends on the font, so it is read from there and only bounded loosely; the
    // line is then 7 * 40 = 280 plus that width.
    const float bang = font.Advance(U'!') * 40.0f;
    EXPECT_GT(bang, 5.0f);
    EXPECT_LT(bang, 20.0f);
    EXPECT_FLOAT_EQ(geometry.lines[0].width, 280.0f + bang);
    // The top of the box is y = 0, so the first baseline lies one ascent below it.
    EXPECT_FLOAT_EQ(geometry.characters[0].origin.y, -font.Metrics().ascent * 40.0f);
}

// Fixes the corner order that code indexing a quad's vertices relies on: 0 and 1 form the left
// edge, 2 and 3 the right, 1 and 2 the top.
TEST_F(TextLayoutTest, QuadVerticesRunBottomLeftTopLeftTopRightBottomRight) {
    Lay("正");
    const TextCharacter& c = geometry.characters[0];
    ASSERT_EQ(c.vertexIndex, 0);
    const auto& v = geometry.meshes[0].vertices;
    EXPECT_EQ(v[0].x, v[1].x);
    EXPECT_LT(v[0].y, v[1].y);
    EXPECT_EQ(v[1].y, v[2].y);
    EXPECT_LT(v[1].x, v[2].x);
    EXPECT_EQ(v[2].x, v[3].x);
    EXPECT_EQ(v[3].y, v[0].y);
    // The glyph sits on the pen: inside one em, straddling nothing below the descent.
    EXPECT_GE(v[0].x, c.origin.x);
    EXPECT_LE(v[2].x, c.origin.x + 40.0f);
    // One unit of slack lets the quad reach slightly past the descent.
    EXPECT_GE(v[0].y, c.origin.y + font.Metrics().descent * 40.0f - 1.0f);
    const auto& uv = geometry.meshes[0].uvs;
    EXPECT_LT(uv[1].y, uv[0].y);  // atlas rows grow downward: the top edge has the smaller v
}

TEST_F(TextLayoutTest, LongChineseLineWrapsAtTheBoxWidth) {
    Lay("下一发造成伤害的子弹一击必杀", 200.0f);  // five ideographs per line
    // 14 ideographs at 200 / 40 = 5 per line split into 5, 5 and 4, so character 5 opens the
    // second line.
    ASSERT_EQ(geometry.lines.size(), 3u);
    EXPECT_EQ(geometry.lines[0].characterCount, 5);
    EXPECT_EQ(geometry.lines[1].characterCount, 5);
    EXPECT_EQ(geometry.lines[2].characterCount, 4);
    for (const TextLine& line : geometry.lines)
        EXPECT_FLOAT_EQ(geometry.characters[static_cast<std::size_t>(line.firstCharacter)].origin.x, 0.0f);
    EXPECT_NEAR(geometry.lines[0].baseline - geometry.lines[1].baseline, LineHeight(), 1e-3);
    EXPECT_NEAR(geometry.size.y, 3.0f * LineHeight(), 1e-3);
    EXPECT_EQ(geometry.characters[5].character, U'伤');
    EXPECT_EQ(geometry.characters[5].lineIndex, 1);
}

TEST_F(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
    // The seven ideographs fill 280 exactly, so the break falls before character 6 and leaves
    // lines of 6 and 2.
    Lay("现在还没到时候!", 280.0f);  // the "!" does not fit: it takes the last ideograph with it
    ASSERT_EQ(geometry.lines.size(), 2u);
    EXPECT_EQ(geometry.lines[0].characterCount, 6);
    EXPECT_EQ(geometry.characters[6].character, U'候');
    EXPECT_EQ(geometry.characters[6].lineIndex, 1);
}

TEST_F(TextLayoutTest, LatinTextWrapsBetweenWords) {
    Lay("No shell can be confirmed as not blank.", 300.0f);
    ASSERT_GE(geometry.lines.size(), 2u);
    for (const TextLine& line : geometry.lines) {
        EXPECT_LE(line.width, 300.0f);
        const char32_t first = geometry.characters[static_cast<std::size_t>(line.firstCharacter)].character;
        EXPECT_NE(first, U' ');
        // The space at a break stays at the end of the line above, so the character before each
        // later line is a space. The first line has no such predecessor.
        if (line.firstCharacter > 0) {
            EXPECT_EQ(geometry.characters[static_cast<std::size_t>(line.firstCharacter - 1)].character, U' ');
        }
    }
}

TEST_F(TextLayoutTest, WithoutWrappingALineRunsPastTheBox) {
    style.wordWrap = false;
    Lay("下一发造成伤害的子弹一击必杀", 200.0f);
    EXPECT_EQ(geometry.lines.size(), 1u);
    EXPECT_EQ(Visible(), 14);
    // Truncate also cuts sideways: of the 14 characters on the single line, only the 5 that fit in
    // 200 units keep a quad.
    style.overflow = TextOverflow::Truncate;
    Lay("下一发造成伤害的子弹一击必杀", 200.0f);
    EXPECT_EQ(Visible(), 5);
    EXPECT_EQ(geometry.meshes[0].QuadCount(), 5);
}

TEST_F(TextLayoutTest, TruncateHidesLinesBelowTheBox) {
    style.overflow = TextOverflow::Truncate;
    // One and a half line heights hold the first line only. The hidden lines are still listed in
    // geometry; it is their characters that lose visibility, leaving 5.
    Lay("下一发造成伤害的子弹一击必杀", 200.0f, LineHeight() * 1.5f);
    EXPECT_EQ(geometry.lines.size(), 3u);
    EXPECT_EQ(Visible(), 5);
    style.overflow = TextOverflow::Overflow;
    Lay("下一发造成伤害的子弹一击必杀", 200.0f, LineHeight() * 1.5f);
    EXPECT_EQ(Visible(), 14);
}

TEST_F(TextLayoutTest, LineBreaksAndSpacesTakeNoQuad) {
    Lay("???\n通过此关解锁。");
    ASSERT_EQ(geometry.lines.size(), 2u);
    // Three question marks, the line break and seven characters make 11. The break is an entry of
    // its own at index 3, without a quad, so character indices do not match quad indices after it.
    EXPECT_EQ(geometry.CharacterCount(), 11);
    EXPECT_FALSE(geometry.characters[3].isVisible);
    EXPECT_EQ(geometry.characters[3].vertexIndex, -1);
    EXPECT_EQ(Visible(), 10);
    EXPECT_FLOAT_EQ(geometry.characters[4].origin.x, 0.0f);
    Lay("Enemy turn.");
    EXPECT_FALSE(geometry.characters[5].isVisible);
    // A space has no quad but still moves the pen.
    EXPECT_GT(geometry.characters[5].advance, 0.0f);
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    style.lineSpacing = 1.5f;
    Lay("正在\n清理");
    EXPECT_NEAR(geometry.lines[0].baseline - geometry.lines[1].baseline, 1.5f * LineHeight(), 1e-3);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        float x;       // pen of the first character
        float bottom;  // bottom of the text block
    };
    // The text is four ideographs, 160 wide and one line high, in a box of 1000 by 200. Centred,
    // the pen starts at 500 - 80 = 420 and the block's bottom is half a line below the middle at
    // -100.
    const float h = LineHeight();
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, -h},
        {TextAnchor::MiddleCenter, 500.0f - 80.0f, -100.0f - h / 2},
        {TextAnchor::LowerRight, 1000.0f - 160.0f, -200.0f},
    };
    for (const Case& c : cases) {
        style.alignment = c.anchor;
        Lay("新的一轮");
        EXPECT_NEAR(geometry.characters[0].origin.x, c.x, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(geometry.lines[0].baseline + geometry.lines[0].descent, c.bottom, 1e-3) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, RichTextTagsColourAndSizeWithoutBecomingCharacters) {
    Lay("<color=#FF0000>金币</color>数<size=20>+4</size>");
    ASSERT_EQ(geometry.CharacterCount(), 5);
    EXPECT_EQ(geometry.characters[0].color, (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(geometry.characters[1].color, (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(geometry.characters[2].color, (Rgba8{255, 255, 255, 255}));
    // The opening tag takes 15 units, the two coloured ideographs 2 and the closing tag 8, so the
    // next character sits at 25 although it is only the third one laid out.
    EXPECT_EQ(geometry.characters[2].sourceIndex, 25);  // counted in UTF-16 units of the text
    EXPECT_FLOAT_EQ(geometry.characters[2].advance, 40.0f);
    EXPECT_FLOAT_EQ(geometry.characters[3].fontSize, 20.0f);
    const auto& colors = geometry.meshes[0].colors;
    EXPECT_EQ(colors[0], (Rgba8{255, 0, 0, 255}));
    // Colours are stored per vertex, so index 8 is the first corner of the third quad.
    EXPECT_EQ(colors[8], (Rgba8{255, 255, 255, 255}));

    Lay("<color=#00FF0080>半</color><b>粗</b>");  // an unknown tag stays text
    // The last two hex digits are alpha: 80 is 128. The bold tags count as text, giving 1 + 3 + 1
    // + 4 = 9 characters.
    EXPECT_EQ(geometry.characters[0].color, (Rgba8{0, 255, 0, 128}));
    EXPECT_EQ(geometry.CharacterCount(), 9);
    style.richText = false;
    Lay("<color=#FF0000>金</color>");
    // With rich text off the tags are plain characters as well: 15 + 1 + 8 = 24.
    EXPECT_EQ(geometry.CharacterCount(), 24);
}

// The glyph is missing three times over two layouts, yet one warning is expected. The second
// layout holds nothing but the missing character, so the box measured below is character 0.
TEST_F(TextLayoutTest, MissingGlyphWarnsOnceAndDrawsABox) {
    Lay("a\uE000b\uE000");
    Lay("\uE000");
    const auto warnings = log.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("U+E000"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("\uE000"), std::string::npos);
    ASSERT_TRUE(geometry.characters[0].isVisible);
    const auto& v = geometry.meshes[0].vertices;
    EXPECT_NEAR(v[2].x - v[0].x, 0.44f * 40.0f, 1e-3);
    EXPECT_NEAR(v[1].y - v[0].y, 0.72f * 40.0f, 1e-3);
    EXPECT_NEAR(geometry.characters[0].advance, 0.6f * 40.0f, 1e-3);
}

TEST_F(TextLayoutTest, AFontThatCannotBeReadWarnsAndDrawsBoxes) {
    // An unreadable path still yields a font object, one that is not loaded but can be laid out
    // with.
    auto missing = Font::Load("/nonexistent/font.ttf");
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot read font file '/nonexistent/font.ttf'; texts are drawn as boxes."));
    layout.Build("正在", style, *missing, Vec2(0.0f), Vec2(400.0f, 100.0f), geometry);
    EXPECT_EQ(geometry.meshes[0].QuadCount(), 2);
}

TEST_F(TextLayoutTest, SourceIndicesCountUtf16Units) {
    const std::string text = "a\U00020000b";  // a character outside the basic plane takes two units
    Lay(text);
    ASSERT_EQ(geometry.CharacterCount(), 3);
    // The first character takes unit 0 and the second units 1 and 2, so the third starts at 3 and
    // the whole text is 4 units long.
    EXPECT_EQ(geometry.characters[2].sourceIndex, 3);
    EXPECT_EQ(Utf16Length(text), 4u);
}

TEST_F(TextLayoutTest, GlyphsAreRasterizedOnceIntoTheAtlas) {
    GlyphAtlas& atlas = font.Atlas();
    Lay("清理");
    // Cleared after the first layout, so the flag afterwards reports only glyphs added since.
    atlas.ClearDirty();
    Lay("清理清理");
    EXPECT_FALSE(atlas.IsDirty());  // nothing new to draw
    Lay("现场");
    EXPECT_TRUE(atlas.IsDirty());
    const TextCharacter& c = geometry.characters[0];
    const Glyph& g = font.GetGlyph(c.character, 40.0f);
    // Counts pixels brighter than half. Requiring more than a tenth of the glyph's rectangle
    // catches one that was reserved in the atlas but left blank.
    int covered = 0;
    for (int y = 0; y < g.atlasHeight; ++y)
        for (int x = 0; x < g.atlasWidth; ++x) covered += *atlas.PixelAt(g.atlasX + x, g.atlasY + y) > 128;
    EXPECT_GT(covered, g.atlasWidth * g.atlasHeight / 10);
}

// Every engine has its own atlas, while glyph pixels are drawn once per process: a second font of
// the same file must get the very pixels the first drew, wherever its atlas puts them, and a
// different size must be drawn at that size.
TEST_F(TextLayoutTest, AnotherFontOfTheSameFileGetsTheSamePixelsAtEachSize) {
    // Copies a glyph's rectangle out row by row, so two glyphs can be compared whatever their
    // places in their atlases.
    const auto region = [](Font& f, const Glyph& g) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < g.atlasHeight; ++y)
            for (int x = 0; x < g.atlasWidth; ++x) pixels.push_back(*f.Atlas().PixelAt(g.atlasX + x, g.atlasY + y));
        return pixels;
    };
    const Glyph first = font.GetGlyph(U'现', 40.0f);
    const std::vector<std::uint8_t> firstPixels = region(font, first);
    const TextSystem& text = TextSystem::Get();
    auto other = Font::Load(text.fontPath, text.fontFaceIndex);
    ASSERT_TRUE(other->IsLoaded());
    const Glyph& pushed = other->GetGlyph(U'场', 40.0f);  // takes the place the first atlas gave '现'
    const Glyph again = other->GetGlyph(U'现', 40.0f);
    // A different place in the second atlas shows that the pixels were written there for this
    // font, not matched merely by landing at the same coordinates.
    EXPECT_TRUE(again.atlasX != first.atlasX || again.atlasY != first.atlasY);
    EXPECT_EQ(again.atlasWidth, first.atlasWidth);
    EXPECT_EQ(again.atlasHeight, first.atlasHeight);
    EXPECT_FLOAT_EQ(again.left, first.left);
    EXPECT_FLOAT_EQ(again.top, first.top);
    EXPECT_EQ(region(*other, again), firstPixels);
    // Guards the comparison itself: a different character must give different pixels.
    EXPECT_NE(region(*other, pushed), firstPixels);

    // The same character at half the size must get a smaller rectangle of its own, not the pixels
    // kept for size 40, and must be drawn with enough ink to count as a glyph.
    const Glyph small = other->GetGlyph(U'现', 20.0f);
    EXPECT_LT(small.atlasWidth, first.atlasWidth);
    EXPECT_LT(small.atlasHeight, first.atlasHeight);
    int covered = 0;
    for (std::uint8_t p : region(*other, small)) covered += p > 128;
    EXPECT_GT(covered, small.atlasWidth * small.atlasHeight / 10);
}
