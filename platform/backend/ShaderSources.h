#pragma once
#include <string_view>

namespace eng {

// The text of a file in platform/backend/shaders, compiled into the executable; empty when there
// is no such file.
std::string_view ShaderSource(std::string_view name);

}  // namespace eng
