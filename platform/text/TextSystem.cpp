/*
 * Loads the default font once; later path changes have no effect.
 */
#include "text/TextSystem.h"

namespace eng {

Font& TextSystem::DefaultFont() {
    if (!defaultFont_) defaultFont_ = Font::Load(fontPath, fontFaceIndex);
    return *defaultFont_;
}

}  // namespace eng
