#pragma once
#include "shotgun/ShotGunShellKind.h"

namespace eng {
class Sprite;
}

// The flat pictures of the screens, drawn in code: shell icons, the next-shell tag, the enemy's
// intents and the reward mark. Each kind differs in shape as well as colour (hollow blank, banded
// empowered, crossed healing, zigzag electric, a question mark for the unknown), so they read
// apart at phone size and without colour vision. Every call makes a new sprite owned by the engine.
namespace ScreenPictures {

eng::Sprite* UnknownShell();
eng::Sprite* Shell(ShotGunShellKind kind);
eng::Sprite* NextShellTag();
eng::Sprite* ShootPlayerIntent();
eng::Sprite* ShootSelfIntent();
eng::Sprite* EmptyIntent();
eng::Sprite* RewardMark();

}  // namespace ScreenPictures
