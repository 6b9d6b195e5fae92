#pragma once
#include <string>
#include <string_view>

namespace eng {

// How much the renderer spends per pixel. Low is for software GL and weak GPUs: the 3D view at a
// lower resolution scaled up, one shadow tap, diffuse light only; High: full resolution,
// multisampled, soft shadows, specular highlights. Auto lets the renderer choose by its GPU.
enum class RenderQuality { Auto, Low, High };

struct QualitySettings {
    RenderQuality tier = RenderQuality::High;
    float renderScale = 1.0f;       // of the window's resolution, for the 3D view (the overlay UI is always sharp)
    int samples = 4;                // multisampling of the 3D view; 0 for none
    int shadowMapSize = 2048;
    std::string_view defines = "";  // for the lit shaders
};

// Auto picks Low for a software rasterizer (named by `rendererName`), High otherwise.
QualitySettings ChooseQuality(RenderQuality requested, std::string_view rendererName);
const char* ToString(RenderQuality quality);

}  // namespace eng
