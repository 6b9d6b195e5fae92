#pragma once
#include <memory>
#include <string>

#include "core/Engine.h"
#include "text/Font.h"
#include "text/TextLayout.h"

namespace eng {

// The engine's text services: the default font (loaded on first use from `fontPath`) and the
// shared layout workspace.
class TextSystem : public EngineSystem {
public:
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Read when the default font is first needed.
    std::string fontPath = DefaultFontPath;
    int fontFaceIndex = 0;

    static TextSystem& Get() { return Engine::Current().GetSystem<TextSystem>(); }

    Font& DefaultFont();
    TextLayout& Layout() { return layout_; }

private:
    std::unique_ptr<Font> defaultFont_;
    TextLayout layout_;
};

}  // namespace eng
