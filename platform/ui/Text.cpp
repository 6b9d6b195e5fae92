/*
 * Keeps a label's text and style, and rebuilds its quads only when something they depend on has
 * changed. Setters mark the layout dirty; EnsureLayout compares its inputs with those of the last
 * build and calls Relayout if needed.
 */
#include "ui/Text.h"

#include "text/TextSystem.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace eng {

// Geometry and the dirty flag keep their defaults, so the copy builds its own on first use.
Text::Text(const Text& other)
    : ComponentBase<Text, Graphic>(other), text_(other.text_), style_(other.style_), font_(other.font_) {}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    Invalidate();
}

void Text::SetStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    Invalidate();
    SetColor(style.color);
}

Font& Text::ResolvedFont() const {
    if (Font* font = font_.Get()) return *font;
    if (!defaultFont_) defaultFont_ = &TextSystem::Get().DefaultFont();
    return *defaultFont_;
}

void Text::SetFont(Font* font) {
    font_ = font;
    Invalidate();
}

void Text::Invalidate() {
    dirty_ = true;
    UiSystem::Get().MarkChanged(*this);  // the UI pass lays texts out
}

bool Text::EnsureLayout() {
    const RectTransform* rect = GetRect();
    return EnsureLayout(rect ? rect->Rect() : UiRect{});
}

bool Text::EnsureLayout(const UiRect& box) {
    Font& font = ResolvedFont();
    if (!dirty_ && box == laidOutBox_ && &font == laidOutFont_ && font.Atlas().SizeVersion() == laidOutAtlasSize_)
        return false;
    // Stored first because Relayout reads both.
    laidOutBox_ = box;
    laidOutFont_ = &font;
    Relayout();
    return true;
}

void Text::Relayout() {
    Font& font = *laidOutFont_;
    TextSystem::Get().Layout().Build(text_, style_, font, laidOutBox_.Min(), laidOutBox_.Size(), laidOut_);
    // Glyphs added by this layout may have grown the atlas; its coordinates are current now.
    laidOutAtlasSize_ = font.Atlas().SizeVersion();
    dirty_ = false;
    // Replaces any edits; the new version tells the renderer.
    geometry_ = laidOut_;
    ++geometryVersion_;
}

void Text::ForceMeshUpdate() {
    // A fresh layout has already dropped the edits; otherwise the stored one is restored without
    // rebuilding.
    if (EnsureLayout()) return;
    geometry_ = laidOut_;
    ++geometryVersion_;
}

TextGeometry& Text::TextInfo() {
    // Laying out first keeps a pending rebuild from wiping the caller's edits later.
    EnsureLayout();
    return geometry_;
}

}  // namespace eng
