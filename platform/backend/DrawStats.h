#pragma once

namespace eng {

// What one frame asked of the GPU.
struct DrawStats {
    int drawCalls = 0;
    int triangles = 0;

    void Add(int indexCount) {
        ++drawCalls;
        triangles += indexCount / 3;
    }
};

}  // namespace eng
