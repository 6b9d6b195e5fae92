/*
 * Builds a demo scene wholly in code, from generated meshes, materials, lights, particles, a
 * synthesized sound and a UI label. RegisterScene gives the engine Build, which makes the shot's
 * clip and then runs one function for each part of the scene. These share MakeMaterial and
 * AddShape, and the props on the table take their height from TableTop, so they move with it. What
 * happens after building is left to components: Spinner turns the charm, DissolveLoop drives the
 * ball and BurstLoop fires the gun.
 */
#include "sandbox/SandboxScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/SynthSounds.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Primitives.h"
#include "render/RenderSystem.h"
#include "sandbox/BurstLoop.h"
#include "sandbox/DissolveLoop.h"
#include "sandbox/Spinner.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace sandbox {

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace P = eng::Primitives;

constexpr float TableTop = 0.8f;  // height of the table's surface

eng::Material* MakeMaterial(const char* shader, const std::string& name, Vec4 color) {
    eng::Material* m = eng::Material::Create(eng::Shader::Find(shader), name);
    // The colour is set only where the shader has such a property.
    if (m->HasProperty("_Color")) m->SetColor("_Color", color);
    return m;
}

// Position and angles are relative to the parent, or to the world without one. The renderer is
// returned so that callers can add components to its object or replace its materials.
eng::MeshRenderer* AddShape(const std::string& name, const eng::MeshData& data, eng::Material* material, Vec3 position,
                            eng::Transform* parent = nullptr, Vec3 euler = Vec3(0.0f)) {
    eng::GameObject* go = eng::CreateGameObject(name, parent);
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalEulerAngles(euler);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->SetMesh(eng::Mesh::Create(name, data));
    r->SetSharedMaterial(material);
    return r;
}

// A pose without scaling, for placing one part inside a larger mesh.
eng::Mat4 At(Vec3 position, Vec3 euler = Vec3(0.0f)) { return eng::TRS(position, eng::Euler(euler), Vec3(1.0f)); }

void BuildRoom() {
    eng::Material* floor = MakeMaterial("Standard", "Floor", {0.30f, 0.22f, 0.16f, 1.0f});
    floor->SetFloat("_Smoothness", 0.2f);
    AddShape("Floor", P::Plane({14.0f, 14.0f}), floor, {0.0f, 0.0f, 0.0f});
    eng::Material* wall = MakeMaterial("Standard", "Wall", {0.26f, 0.24f, 0.22f, 1.0f});
    wall->SetFloat("_Smoothness", 0.05f);
    // The walls are 4 high and centred at 2, so they stand on the floor at height 0. There is none
    // behind the camera, which looks towards +z.
    AddShape("Back Wall", P::Box({14.0f, 4.0f, 0.2f}), wall, {0.0f, 2.0f, 3.2f});
    AddShape("Left Wall", P::Box({0.2f, 4.0f, 10.0f}), wall, {-3.5f, 2.0f, 0.0f});
    AddShape("Right Wall", P::Box({0.2f, 4.0f, 10.0f}), wall, {3.5f, 2.0f, 0.0f});
}

void BuildTable() {
    eng::MeshData table = P::RoundedBox({2.2f, 0.08f, 1.3f}, 0.03f, 3);
    // The legs join the mesh of the top, one for each pairing of x and z, so the table is one
    // object with one material.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-0.55f, 0.55f}) table.Append(P::Box({0.08f, TableTop - 0.08f, 0.08f}), At({x, -(TableTop - 0.04f) / 2.0f - 0.04f, z}));
    eng::Material* wood = MakeMaterial("Standard", "Table Wood", {0.55f, 0.36f, 0.22f, 1.0f});
    wood->SetFloat("_Smoothness", 0.45f);
    // The top is 0.08 thick around its centre, so placing it 0.04 lower puts its surface exactly
    // at TableTop.
    AddShape("Table", table, wood, {0.0f, TableTop - 0.04f, 0.0f});

    // The ammo box and loose shells: red bodies on brass bases, tinted by vertex colour.
    eng::Material* plain = MakeMaterial("Standard", "Props", Vec4(1.0f));
    plain->SetFloat("_Smoothness", 0.6f);
    eng::MeshData box = P::Box({0.34f, 0.14f, 0.22f});
    box.Append(P::Box({0.36f, 0.02f, 0.24f}), At({0.0f, 0.07f, 0.0f}), {0.2f, 0.2f, 0.2f, 1.0f});
    // Runs after the lid was appended, so the lid's grey is tinted too: its red becomes 0.2 * 0.55
    // = 0.11, a darker shade than the box.
    for (eng::MeshVertex& v : box.vertices) v.color *= Vec4(0.55f, 0.12f, 0.08f, 1.0f);
    AddShape("Ammo Box", box, plain, {-0.62f, TableTop + 0.07f, 0.22f}, nullptr, {0.0f, 18.0f, 0.0f});
    eng::MeshData shell = P::Cylinder(0.022f, 0.07f, 16);
    // Here the colour is assigned before the base is appended; the other way round the red would
    // overwrite the brass.
    for (eng::MeshVertex& v : shell.vertices) v.color = {0.75f, 0.08f, 0.06f, 1.0f};
    // Slightly wider than the body, so the brass lies outside the red where the two overlap.
    shell.Append(P::Cylinder(0.0235f, 0.018f, 16), At({0.0f, -0.036f, 0.0f}), {0.85f, 0.65f, 0.25f, 1.0f});
    eng::MeshData shells;
    // Each spot is x, z and a turn about the vertical in degrees. The 90 degrees about z lay the
    // shell on its side, and the height of 0.022 is its body's radius.
    const float spots[][3] = {{-0.25f, 0.05f, 10.0f}, {-0.17f, 0.12f, -15.0f}, {-0.09f, 0.02f, 5.0f}, {0.0f, 0.1f, 25.0f}};
    for (const auto& s : spots) shells.Append(shell, At({s[0], 0.022f, s[1]}, {0.0f, s[2], 90.0f}));
    AddShape("Shells", shells, plain, {-0.1f, TableTop, -0.18f});

    eng::Material* cup = MakeMaterial("Standard", "Cup", {0.8f, 0.78f, 0.7f, 1.0f});
    cup->SetFloat("_Smoothness", 0.8f);
    AddShape("Cup", P::CappedTube(0.05f, 0.042f, 0.11f), cup, {0.78f, TableTop + 0.055f, 0.38f});
}

void BuildLamp() {
    eng::Material* metal = MakeMaterial("Standard", "Lamp Shade", {0.15f, 0.17f, 0.14f, 1.0f});
    metal->SetFloat("_Smoothness", 0.7f);
    eng::MeshData shade = P::CappedTube(0.26f, 0.25f, 0.16f, 32);
    // The rod is 1.6 long and centred at 0.88, so it starts at 0.08, the top of the 0.16 high
    // shade, and ends at 1.68.
    shade.Append(P::Cylinder(0.008f, 1.6f, 8), At({0.0f, 0.88f, 0.0f}));
    AddShape("Lamp", shade, metal, {0.0f, 1.78f, 0.15f});
    eng::Material* bulb = MakeMaterial("Unlit", "Bulb", {1.0f, 0.86f, 0.6f, 1.0f});
    // Unlit, so the bulb looks bright whatever light falls on it; the light itself comes from the
    // spot created next.
    AddShape("Bulb", P::Sphere(0.06f, 4), bulb, {0.0f, 1.73f, 0.15f});

    eng::GameObject* lamp = eng::CreateGameObject("Lamp Light");
    lamp->GetTransform().SetPosition({0.0f, 1.7f, 0.15f});
    // The light looks straight down, where the usual upward vector would be parallel to the view
    // and leave the roll undefined, so +z is given as up.
    lamp->GetTransform().SetRotation(eng::LookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    auto* spot = lamp->AddComponent<eng::Light>();
    spot->type = eng::LightType::Spot;
    spot->color = {1.0f, 0.78f, 0.5f, 1.0f};
    spot->intensity = 1.1f;
    spot->range = 4.5f;
    spot->spotAngle = 75.0f;

    eng::GameObject* moon = eng::CreateGameObject("Main Light");
    // Shines down, to the right and away from the camera. No position or type is set, so both keep
    // their defaults.
    moon->GetTransform().SetRotation(eng::LookRotation(glm::normalize(Vec3(0.45f, -1.0f, 0.5f)), {0.0f, 0.0f, 1.0f}));
    auto* main = moon->AddComponent<eng::Light>();
    main->color = {1.0f, 0.85f, 0.68f, 1.0f};
    main->intensity = 2.6f;

    eng::GameObject* fill = eng::CreateGameObject("Fill Light");
    fill->GetTransform().SetPosition({-1.8f, 1.4f, 2.2f});
    auto* point = fill->AddComponent<eng::Light>();
    point->type = eng::LightType::Point;
    point->color = {0.9f, 0.45f, 0.3f, 1.0f};
    point->intensity = 0.9f;
    point->range = 5.0f;
    // Ambient light is a setting of the render system and not an object of the scene.
    eng::Engine::Current().GetSystem<eng::RenderSystem>().ambientLight = {0.12f, 0.1f, 0.09f, 1.0f};
}

// The charm: base material, the mask, then one outline pass per direction.
void BuildOutlinedCharm() {
    eng::Material* gold = MakeMaterial("Standard", "Charm", {0.85f, 0.62f, 0.25f, 1.0f});
    gold->SetFloat("_Smoothness", 0.85f);
    eng::MeshRenderer* charm = AddShape("Charm", P::Torus(0.11f, 0.035f, 40, 16), gold, {0.5f, TableTop + 0.2f, 0.12f});
    charm->GetTransform().SetLocalEulerAngles({70.0f, 0.0f, 0.0f});
    auto* spinner = charm->GetGameObject().AddComponent<Spinner>();
    // Turns about the charm's own z axis, which the 70 degree tilt above has already leaned over.
    spinner->degreesPerSecond = {0.0f, 0.0f, 60.0f};
    // This list replaces the single material AddShape set, so the gold has to be in it again, and
    // first.
    std::vector<eng::Ref<eng::Material>> materials{gold};
    materials.push_back(eng::Material::Create(eng::Shader::Find("Outline Mask"), "Charm Outline Mask (Runtime)"));
    // Sixteen steps of 22.5 degrees make one full circle without repeating a direction; k = 4 is
    // 90 degrees and points along +y. The direction is a material property, so each step needs a
    // material of its own.
    for (int k = 0; k < 16; ++k) {
        eng::Material* m = eng::Material::Create(eng::Shader::Find("Outline"), eng::Format("{0} Outline {1} (Runtime)", "Charm", k));
        const float angle = glm::radians(22.5f * static_cast<float>(k));
        m->SetVector("_OutlineDirection", {std::cos(angle), std::sin(angle), 0.0f, 0.0f});
        materials.push_back(m);
    }
    charm->SetSharedMaterials(std::move(materials));
    AddShape("Charm Stand", P::Cylinder(0.05f, 0.06f, 20), MakeMaterial("Standard", "Stand", {0.2f, 0.2f, 0.22f, 1.0f}),
             {0.5f, TableTop + 0.03f, 0.12f});
}

// The ball's radius equals its height above TableTop, so it rests on the table. A start phase of
// 0.2 gives a dissolve amount of about 0.14, just past the intact part of the loop.
void BuildDissolvingBall() {
    eng::Material* dissolve = MakeMaterial("Dissolve", "Ball", {0.55f, 0.6f, 0.68f, 1.0f});
    dissolve->SetColor("_EmissionColor", {1.0f, 0.45f, 0.1f, 1.0f});
    eng::MeshRenderer* ball = AddShape("Dissolving Ball", P::Sphere(0.12f, 8), dissolve, {0.05f, TableTop + 0.12f, 0.32f});
    // Already burning a second in, so a short run shows the edge.
    ball->GetGameObject().AddComponent<DissolveLoop>()->startPhase = 0.2f;
}

// Makes a system that stays idle until something plays it: it does not loop or start by itself,
// and with a rate of 0 its particles come from bursts alone. The caller has to fill those in.
eng::ParticleSystem* AddParticles(const std::string& name, eng::Transform* parent, const char* shader, Vec4 color) {
    eng::GameObject* go = eng::CreateGameObject(name, parent);
    auto* p = go->AddComponent<eng::ParticleSystem>();
    p->material = MakeMaterial(shader, name, color);
    p->looping = false;
    p->playOnAwake = false;
    p->rateOverTime = 0.0f;
    p->simulationSpace = eng::ParticleSpace::World;
    return p;
}

void BuildShotgun(eng::AudioClip* shot) {
    // Lying on the table, barrel along +x; the muzzle is where the bursts come from.
    eng::MeshData gun = P::Box({0.42f, 0.06f, 0.05f});
    // The barrel is 0.46 long and centred at 0.42, so it ends at 0.65; the muzzle sits just beyond
    // it at 0.66.
    gun.Append(P::Cylinder(0.018f, 0.46f, 14), At({0.42f, 0.012f, 0.0f}, {0.0f, 0.0f, 90.0f}), {0.35f, 0.35f, 0.38f, 1.0f});
    gun.Append(P::Box({0.1f, 0.09f, 0.04f}), At({-0.22f, -0.035f, 0.0f}, {0.0f, 0.0f, 20.0f}));
    // Darkens the barrel along with the wood, as it is already part of the mesh: its red ends up
    // at 0.35 * 0.32 = 0.112.
    for (eng::MeshVertex& v : gun.vertices) v.color *= Vec4(0.32f, 0.2f, 0.12f, 1.0f);
    eng::Material* material = MakeMaterial("Standard", "Shotgun", Vec4(1.0f));
    material->SetFloat("_Smoothness", 0.5f);
    eng::MeshRenderer* body = AddShape("ShotGun", gun, material, {-0.55f, TableTop + 0.045f, -0.32f}, nullptr, {0.0f, -25.0f, 0.0f});

    // A child of the gun, so the flash, the smoke and the sound follow when the gun is moved or
    // turned.
    eng::GameObject* muzzle = eng::CreateGameObject("Muzzle", &body->GetTransform());
    muzzle->GetTransform().SetLocalPosition({0.66f, 0.012f, 0.0f});
    // Turns the muzzle's forward direction onto the gun's x axis, along the barrel.
    muzzle->GetTransform().SetLocalRotation(eng::LookRotation({1.0f, 0.0f, 0.0f}));
    auto* flash = AddParticles("Muzzle Flash", &muzzle->GetTransform(), "Particles", {1.0f, 0.62f, 0.25f, 1.0f});
    flash->duration = 0.2f;
    flash->bursts = {{0.0f, 40}};
    flash->startLifetime = {0.06f, 0.16f};
    flash->startSpeed = {1.0f, 3.5f};
    flash->startSize = {0.05f, 0.16f};
    flash->shapeAngle = 14.0f;
    flash->shapeRadius = 0.01f;
    flash->sizeAtDeath = 0.3f;
    flash->colorAtDeath = {1.0f, 0.3f, 0.1f, 0.0f};
    // The smoke hangs below the flash because BurstLoop plays the one system it finds together
    // with its children. As a sibling it would not start.
    auto* smoke = AddParticles("Smoke", &flash->GetGameObject().GetTransform(), "Transparent", {0.6f, 0.58f, 0.55f, 0.7f});
    smoke->duration = 0.3f;
    // Comes 0.02 seconds after the flash.
    smoke->bursts = {{0.02f, 24}};
    smoke->startLifetime = {1.4f, 2.4f};
    smoke->startSpeed = {0.15f, 0.45f};
    smoke->startSize = {0.06f, 0.14f};
    smoke->shapeAngle = 30.0f;
    smoke->shapeRadius = 0.02f;
    // Negative, so the smoke drifts upwards.
    smoke->gravityModifier = -0.015f;
    smoke->sizeAtDeath = 4.0f;
    smoke->colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};

    // Has to be on the same object as the BurstLoop, which looks for its source there. The clip
    // goes to the loop, which passes it on with each shot.
    auto* source = muzzle->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1.0f;
    auto* loop = muzzle->AddComponent<BurstLoop>();
    loop->sound = shot;
}

void BuildCamera() {
    eng::GameObject* go = eng::CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0.0f, 1.5f, -1.75f});
    // Looks from the camera's place to a point just above the table: (0, 0.85, 0.15) minus (0,
    // 1.5, -1.75) is (0, -0.65, 1.9). The second vector repeats the position set above, so change
    // both together.
    go->GetTransform().SetRotation(eng::LookRotation(Vec3(0.0f, TableTop + 0.05f, 0.15f) - Vec3(0.0f, 1.5f, -1.75f)));
    auto* camera = go->AddComponent<eng::Camera>();
    camera->fieldOfView = 55.0f;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 50.0f;
    camera->backgroundColor = {0.03f, 0.025f, 0.02f, 1.0f};
    // On the camera, so the shot is heard from where the player looks.
    go->AddComponent<eng::AudioListener>();
}

eng::RectTransform* AddRect(const std::string& name, eng::GameObject* parent) {
    return eng::CreateGameObject(name, &parent->GetTransform())->AddComponent<eng::RectTransform>();
}

void BuildLabel() {
    eng::GameObject* canvas = eng::CreateGameObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::RectTransform* panel = AddRect("Title Panel", canvas);
    // Anchors and pivot all sit in the top left corner, so the position is the panel's margin of
    // 40 from that corner and the size is fixed.
    panel->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    panel->SetPivot({0.0f, 1.0f});
    panel->SetAnchoredPosition({40.0f, -40.0f});
    panel->SetSizeDelta({900.0f, 150.0f});
    auto* group = panel->GetGameObject().AddComponent<eng::CanvasGroup>();
    // Multiplies the alpha of what is drawn in the panel: the backdrop's 0.6 becomes 0.54.
    group->alpha = 0.9f;
    auto* back = panel->GetGameObject().AddComponent<eng::Image>();
    back->SetColor({0.05f, 0.03f, 0.02f, 0.6f});

    eng::RectTransform* title = AddRect("Title", &panel->GetGameObject());
    // Fills the panel first; the offsets then draw the edges in by 28 at the sides, 20 below and
    // 18 above, leaving 844 by 112 for the text.
    title->Stretch();
    title->SetOffsetMin({28.0f, 20.0f});
    title->SetOffsetMax({-28.0f, -18.0f});
    auto* text = title->GetGameObject().AddComponent<eng::Text>();
    eng::TextStyle style;
    style.fontSize = 52.0f;
    style.color = {1.0f, 0.88f, 0.68f, 1.0f};
    text->SetStyle(style);
    // The second line tells the player that a shot comes every three seconds, which is BurstLoop's
    // default interval; the two have to change together.
    text->SetText("沙盒：灯光、阴影、描边与溶解\n<size=34><color=#C8B49A>每隔三秒开一枪，看看枪口的火光与烟雾。</color></size>");
}

}  // namespace

void Build() {
    auto& engine = eng::Engine::Current();
    // The engine takes over the clip, so a plain pointer is enough to pass on to the shotgun.
    eng::AudioClip* shot = engine.Adopt(eng::Synthesize(eng::SynthSound::Shot));
    BuildCamera();
    BuildRoom();
    BuildTable();
    BuildLamp();
    BuildOutlinedCharm();
    BuildDissolvingBall();
    BuildShotgun(shot);
    BuildLabel();
}

void RegisterScene() { eng::Engine::Current().RegisterScene(SceneName, &Build); }

}  // namespace sandbox
