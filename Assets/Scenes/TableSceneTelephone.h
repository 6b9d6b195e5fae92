#pragma once
// The table's telephone, the dialogue box it speaks through and the tutorial that teaches through
// it; built by TableScene::Build once everything the tutorial shows is on the table.
namespace TableScene {

// The telephone prop, the dialogue canvas and the tutorial with its camera poses.
void BuildTelephoneAndTutorial();

// Quick runs and tests play without the tutorial; kept for every later load of the scene.
void SetTutorialEnabled(bool enabled);
bool IsTutorialEnabled();

}  // namespace TableScene
