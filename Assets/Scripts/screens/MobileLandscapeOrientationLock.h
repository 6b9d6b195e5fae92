#pragma once

// Locks the screen to landscape on platforms that rotate: portrait rotation off, both landscape
// rotations on, landscape-left to begin with. Run once, before the first scene loads.
struct MobileLandscapeOrientationLock {
    static void Apply();
};
