#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Object.h"
#include "text/Font.h"
#include "text/TextGeometry.h"
#include "text/TextStyle.h"
#include "ui/Graphic.h"
#include "ui/UiRect.h"

namespace eng {

// A text label laid out in its object's rectangle. Its geometry (one quad per visible character,
// per-vertex colours) is built when needed and can be edited in place after layout:
//   text->ForceMeshUpdate();              // fresh geometry, earlier edits dropped
//   TextGeometry& g = text->TextInfo();   // move vertices, change colours
//   text->UpdateVertexData();             // the renderer takes the edits
class Text final : public ComponentBase<Text, Graphic> {
public:
    Text() = default;
    // Copies the text and its settings; the copy lays itself out afresh.
    Text(const Text& other);

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);

    const TextStyle& Style() const { return style_; }
    // Also sets the colour (the Graphic's) from the style.
    void SetStyle(const TextStyle& style);
    float FontSize() const { return style_.fontSize; }
    void SetFontSize(float size) { SetStyleField(&TextStyle::fontSize, size); }
    TextAnchor Alignment() const { return style_.alignment; }
    void SetAlignment(TextAnchor alignment) { SetStyleField(&TextStyle::alignment, alignment); }
    void SetLineSpacing(float lineSpacing) { SetStyleField(&TextStyle::lineSpacing, lineSpacing); }
    void SetWordWrap(bool wrap) { SetStyleField(&TextStyle::wordWrap, wrap); }
    void SetOverflow(TextOverflow overflow) { SetStyleField(&TextStyle::overflow, overflow); }
    void SetRichText(bool richText) { SetStyleField(&TextStyle::richText, richText); }

    // The font set on this label, else the engine's default font.
    Font& ResolvedFont() const;
    void SetFont(Font* font);

    // Lays out again when the text, style, font, rectangle or atlas changed. True when it did
    // (which also drops edits made to the geometry).
    bool EnsureLayout();
    bool EnsureLayout(const UiRect& box);
    void PrepareDraw(const UiRect& rect) override { EnsureLayout(rect); }
    // Geometry as laid out, dropping any edits.
    void ForceMeshUpdate();
    // The current geometry (laid out first when out of date).
    TextGeometry& TextInfo();
    // Publishes edits made through TextInfo() to the renderer.
    void UpdateVertexData() { ++geometryVersion_; }
    // Changes whenever the geometry the renderer should draw changes.
    std::uint64_t GeometryVersion() const { return geometryVersion_; }

protected:
    void OnColorChanged() override {
        style_.color = Color();
        Invalidate();
    }

private:
    template <class T>
    void SetStyleField(T TextStyle::*field, T value) {
        TextStyle style = style_;
        style.*field = value;
        SetStyle(style);
    }
    void Relayout();
    void Invalidate();

    std::string text_;
    TextStyle style_;
    Ref<Font> font_;
    mutable Font* defaultFont_ = nullptr;  // the engine's, looked up once
    TextGeometry laidOut_;   // as the layout made it
    TextGeometry geometry_;  // what is drawn: the layout plus edits
    bool dirty_ = true;
    UiRect laidOutBox_;
    Font* laidOutFont_ = nullptr;
    std::uint32_t laidOutAtlasSize_ = 0;
    std::uint64_t geometryVersion_ = 0;
};

}  // namespace eng
