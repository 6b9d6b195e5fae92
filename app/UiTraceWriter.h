#pragma once
#include <cstdio>
#include <string>
#include <unordered_map>

#include "core/Object.h"

namespace eng {
class Graphic;
}

// Writes one JSON line for every change of what a UI element shows, checked after each frame:
// "frame", "time" (game seconds), "path" (the element's object path in the scene), "text" for a
// label or "picture" for an image (the sprite's name, null without one), "alpha" (its colour's
// alpha times the canvas groups' above it) and "visible" (drawn: active, enabled and not fully
// transparent). An element that is destroyed gets a last line with "visible" false.
class UiTraceWriter {
public:
    explicit UiTraceWriter(std::FILE* out) : out_(out) {}
    void AfterFrame();

private:
    struct Shown {
        eng::Ref<eng::Graphic> graphic;
        std::string content;  // the "text" or "picture" field as written
        float alpha = 0.0f;
        bool visible = false;
        std::string path;
    };
    void Write(const Shown& shown) const;

    std::FILE* out_;
    std::unordered_map<const eng::Graphic*, Shown> shown_;
};
