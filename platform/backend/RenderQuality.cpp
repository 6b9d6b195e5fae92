#include "backend/RenderQuality.h"

namespace eng {

namespace {
bool IsSoftwareRenderer(std::string_view name) {
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (name.find(software) != std::string_view::npos) return true;
    return false;
}
}  // namespace

QualitySettings ChooseQuality(RenderQuality requested, std::string_view rendererName) {
    const RenderQuality tier =
        requested != RenderQuality::Auto ? requested : IsSoftwareRenderer(rendererName) ? RenderQuality::Low : RenderQuality::High;
    if (tier == RenderQuality::High) return {RenderQuality::High, 1.0f, 4, 2048, ""};
    // A software rasterizer shades every sample and every pixel on the CPU: fewer of all (the
    // shadow map too: its depth pass is a full rasterization of the scene).
    return {RenderQuality::Low, 0.5f, 0, 512, "#define QUALITY_LOW\n"};
}

const char* ToString(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Auto: return "auto";
        case RenderQuality::Low: return "low";
        case RenderQuality::High: return "high";
    }
    return "auto";
}

}  // namespace eng
