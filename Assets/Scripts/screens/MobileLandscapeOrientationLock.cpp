/*
 * Sets the allowed rotations before the orientation itself, so landscape-left is requested when
 * both landscape sides are already permitted.
 */
#include "screens/MobileLandscapeOrientationLock.h"

#include "core/Engine.h"

void MobileLandscapeOrientationLock::Apply() {
    eng::ScreenState& screen = eng::Screen::State();
    screen.autorotateToPortrait = false;
    screen.autorotateToPortraitUpsideDown = false;
    screen.autorotateToLandscapeLeft = true;
    screen.autorotateToLandscapeRight = true;
    screen.orientation = eng::ScreenState::Orientation::LandscapeLeft;
}
