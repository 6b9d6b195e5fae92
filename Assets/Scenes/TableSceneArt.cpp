#include "TableSceneArt.h"

#include "data/GameContent.h"
#include "enemy/EnemyModelMotions.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "items/Talisman.h"
#include "items/UsableItem.h"
#include "props/AmmoBoxAnimator.h"
#include "props/DissolveAnimator.h"
#include "sound/GameSoundContent.h"
#include "shotgun/ShotGunShellKind.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "render/Light.h"
#include "data/DataFiles.h"
#include "render/Material.h"
#include "render/RenderSystem.h"
#include "render/ParticleSystem.h"
#include "render/Shader.h"


namespace {

const eng::Vec3 LampPosition{0.0f, 1.76f, 0.28f};  // the bulb: low over the table, nearer the enemy
constexpr float ItemScale = 1.3f;  // the items read at phone size from the seat
constexpr float ShellHeight = 0.085f;
constexpr float ShellDiameter = 0.027f;

std::string KindName(int kind) { return ToString(static_cast<ShotGunShellKind>(kind)); }
constexpr int KindCount = static_cast<int>(ShotGunShellKind::Electric) + 1;

}  // namespace

namespace TableSceneArt {

eng::Model* LoadModel(const std::string& file, const eng::ModelLoadOptions& options) {
    std::string path = DataFiles::AssetsDirectory();
    path.append("/Models/").append(file);
    return eng::Model::Load(path, options);
}

namespace {

// Drawn after the opaque band, which also keeps them out of the shadow pass: the room's walls
// and the lamp above the table would only shade the table from its own key light.
void CastNoShadows(const eng::Model& model, std::initializer_list<int> meshes) {
    for (int mesh : meshes)
        if (mesh >= 0)
            for (const eng::Ref<eng::Material>& material : model.Meshes()[static_cast<std::size_t>(mesh)].materials)
                if (material) material->SetRenderQueue(eng::RenderQueues::Transparent);
}

// One burst from a small cone at the object, played only when asked.
eng::ParticleSystem& AddBurst(eng::GameObject& object, eng::ParticleBurst burst, float coneAngle, const char* shader) {
    auto* particles = object.AddComponent<eng::ParticleSystem>();
    particles->playOnAwake = false;
    particles->looping = false;
    particles->rateOverTime = 0.0f;
    particles->bursts = {burst};
    particles->shape = eng::ParticleShape::Cone;
    particles->shapeAngle = coneAngle;
    particles->shapeRadius = 0.008f;
    particles->material = eng::Material::Create(eng::Shader::Find(shader), object.GetName() + " " + shader);
    return *particles;
}

int MeshOf(const eng::Model& model, std::string_view node) {
    const int index = model.FindNode(node);
    return index < 0 ? -1 : model.Nodes()[static_cast<std::size_t>(index)].mesh;
}

}  // namespace

eng::GameObject* BuildRoom() {
    eng::Model* room = LoadModel("TableRoom.glb");
    CastNoShadows(*room, {MeshOf(*room, "Room")});
    room->InstantiateNode("Room");
    room->InstantiateNode("EnemyChair");
    return room->InstantiateNode("Table");
}

void BuildLights() {
    const eng::Vec4 warm{1.0f, 0.76f, 0.5f, 1.0f};  // about 2,700 K
    eng::RenderSystem& render = eng::Engine::Current().GetSystem<eng::RenderSystem>();
    render.ambientLight = {0.075f, 0.085f, 0.11f, 1.0f};

    eng::Model* lampModel = LoadModel("Lamp.glb");
    CastNoShadows(*lampModel, {MeshOf(*lampModel, "Lamp")});
    eng::GameObject* lamp = lampModel->InstantiateNode("Lamp");
    lamp->GetTransform().SetPosition(LampPosition);
    // The key: from the lamp, a little towards the enemy, so faces across the table catch it.
    eng::GameObject* key = eng::CreateGameObject("LampKeyLight");
    key->GetTransform().SetEulerAngles({55.0f, 0.0f, 0.0f});
    auto* keyLight = key->AddComponent<eng::Light>();
    keyLight->color = warm;
    keyLight->intensity = 0.6f;

    eng::GameObject* pool = eng::CreateGameObject("TableLamp");
    pool->GetTransform().SetPosition(LampPosition);
    pool->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* spot = pool->AddComponent<eng::Light>();
    spot->type = eng::LightType::Spot;
    spot->color = warm;
    spot->intensity = 3.2f;
    spot->range = 3.6f;
    spot->spotAngle = 140.0f;

    // A cold edge on the enemy's shoulders from behind, from the door side.
    eng::GameObject* rim = eng::CreateGameObject("EnemyRimLight");
    rim->GetTransform().SetPosition({0.45f, 1.75f, 1.75f});
    auto* rimLight = rim->AddComponent<eng::Light>();
    rimLight->type = eng::LightType::Point;
    rimLight->color = {0.55f, 0.65f, 0.9f, 1.0f};
    rimLight->intensity = 1.2f;
    rimLight->range = 1.4f;
}

ShotGunPoints DressShotGun(eng::GameObject& shotGun) {
    LoadModel("ShotGun.glb")->DressObject("ShotGun", shotGun);
    ShotGunPoints points;
    // Without the model's points the effects come from the gun itself.
    eng::GameObject* muzzle = shotGun.FindChild("ShotGun_Muzzle");
    eng::GameObject* port = shotGun.FindChild("ShotGun_EjectPort");
    points.muzzle = muzzle ? &muzzle->GetTransform() : &shotGun.GetTransform();
    points.ejectPort = port ? &port->GetTransform() : &shotGun.GetTransform();
    return points;
}

eng::GameObject* MakeMuzzleEffect(const std::string& name, eng::Transform& muzzle) {
    eng::GameObject* effect = eng::CreateGameObject(name, &muzzle);
    // A short tongue of fire in a narrow cone from the barrel's mouth.
    eng::ParticleSystem& flash = AddBurst(*effect, {0.0f, 28}, 12.0f, "Particles");
    flash.startLifetime = {0.04f, 0.11f};
    flash.startSpeed = {0.8f, 2.6f};
    flash.startSize = {0.025f, 0.07f};
    flash.sizeAtDeath = 0.4f;
    flash.startColor = {1.0f, 0.68f, 0.28f, 1.0f};
    flash.colorAtDeath = {1.0f, 0.35f, 0.1f, 0.0f};
    // Grey smoke drifting up from the muzzle after it, left behind where the shot was.
    eng::ParticleSystem& smoke = AddBurst(*eng::CreateGameObject(name + "Smoke", &effect->GetTransform()), {0.02f, 10}, 25.0f, "Transparent");
    smoke.simulationSpace = eng::ParticleSpace::World;
    smoke.startLifetime = {0.5f, 0.9f};
    smoke.startSpeed = {0.08f, 0.3f};
    smoke.startSize = {0.03f, 0.06f};
    smoke.sizeAtDeath = 3.0f;
    smoke.gravityModifier = -0.05f;
    smoke.startColor = {0.55f, 0.53f, 0.5f, 0.45f};
    smoke.colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};
    effect->SetActive(false);
    return effect;
}

void CreateShellTemplates() {
    eng::Model* shells = LoadModel("Shells.glb");
    for (int kind = 0; kind < KindCount; ++kind) {
        eng::GameObject* shell = eng::CreateTemplate(KindName(kind) + "Shell");
        shell->AddComponent<ShotGunShellIdentity>()->shellKind = static_cast<ShotGunShellKind>(kind);
        shells->DressObject("Shell_" + KindName(kind), *shell);
    }
}

std::vector<eng::GameObject*> CreateCasingTemplates() {
    eng::Model* shells = LoadModel("Shells.glb");
    std::vector<eng::GameObject*> casings;
    for (int kind = 0; kind < KindCount; ++kind) {
        // The body tumbles about the casing's middle, so the look hangs half its height below.
        eng::GameObject* casing = eng::CreateTemplate("ShellCasing_" + KindName(kind));
        // A casing lying on the table never takes the pointer from what lies behind it.
        casing->SetLayer(eng::LayerMask::NameToLayer(InspectableItemHoverInteractor::NonInteractiveLayerName));
        eng::GameObject* look = eng::CreateGameObject("Casing", &casing->GetTransform());
        look->GetTransform().SetLocalPosition({0.0f, -ShellHeight / 2.0f, 0.0f});
        shells->DressObject("Casing_" + KindName(kind), *look);
        casing->AddComponent<eng::BoxCollider>()->size = {ShellDiameter, ShellHeight, ShellDiameter};
        casing->AddComponent<eng::Rigidbody>()->mass = 0.02f;
        casings.push_back(casing);
    }
    return casings;
}

void DressEnemies(const std::vector<eng::GameObject*>& enemies) {
    eng::Model* model = LoadModel("Enemies.glb");
    for (eng::GameObject* enemy : enemies) {
        const std::string& name = enemy->GetName();
        // The animation moves these two by name; the model only changes how they look.
        if (eng::GameObject* body = enemy->FindChild(GameContent::EnemyBodyName)) model->DressObject(name + "_Body", *body, false);
        if (eng::GameObject* head = enemy->FindChild(GameContent::EnemyHeadName)) model->DressObject(name + "_Head", *head, false);
        if (const int props = model->FindNode(name + "_Props"); props >= 0) {
            eng::GameObject* placed = model->InstantiateNode(name + "_Props", &enemy->GetTransform());
            placed->GetTransform().SetLocalPosition(model->Nodes()[static_cast<std::size_t>(props)].position);
        }
        // Its Idle, Hit and Die as the model moves them (the props' own parts by their names).
        EnemyModelMotions::Apply(*enemy, *model, {{name + "_Body", GameContent::EnemyBodyName}, {name + "_Head", GameContent::EnemyHeadName}});
    }
}

void DressProp(const std::string& node, eng::GameObject& prop) { LoadModel("Props.glb")->DressObject(node, prop); }

eng::GameObject* PlaceHealthBoard(const eng::Transform& screen) {
    eng::GameObject* board = LoadModel("Props.glb")->InstantiateNode("HealthBoard");
    board->GetTransform().SetPositionAndRotation(screen.Position(), screen.Rotation());
    return board;
}

std::vector<UsableItem*> DressItems(std::vector<UsableItem*> items) {
    eng::ModelLoadOptions options;
    options.opaqueShader = eng::Shader::Find("Dissolve");
    eng::Model* model = LoadModel("Items.glb", options);
    for (UsableItem* item : items) {
        eng::GameObject& root = item->GetGameObject();
        eng::GameObject* look = root.FindChild("Model");
        if (!look) continue;
        model->DressObject(root.GetName(), *look, false);
        look->GetTransform().SetLocalScale(eng::Vec3(ItemScale));
    }
    return items;
}

std::vector<eng::GameObject*> DressTalismans(std::vector<eng::GameObject*> talismans) {
    eng::Model* model = LoadModel("Talismans.glb");
    for (eng::GameObject* root : talismans) {
        if (eng::GameObject* look = root->FindChild("Model")) model->DressObject(root->GetName(), *look, false);
        // Won charms glow softly in their own colour.
        if (auto* talisman = root->GetComponent<Talisman>(); talisman && talisman->unlockedMaterial) {
            eng::Material& glow = *talisman->unlockedMaterial;
            glow.SetColor("_EmissionColor", glow.GetColor("_Color") * 0.35f);
        }
    }
    return talismans;
}

std::vector<eng::GameObject*> DressTraitVisuals(std::vector<eng::GameObject*> traitVisuals) {
    eng::Model* model = LoadModel("Traits.glb");
    for (eng::GameObject* visual : traitVisuals) model->DressObject(visual->GetName(), *visual, false);
    return traitVisuals;
}

eng::GameObject* CreateAmmoBoxTemplate() {
    eng::ModelLoadOptions options;
    options.opaqueShader = eng::Shader::Find("Dissolve");
    eng::GameObject* box = eng::CreateTemplate("AmmoBox");
    LoadModel("AmmoBox.glb", options)->DressObject("AmmoBox", *box);
    box->AddComponent<eng::BoxCollider>()->size = {0.42f, 0.09f, 0.1f};
    box->AddComponent<eng::Rigidbody>();
    box->AddComponent<AmmoBoxAnimator>()->landingSoundId = GameSoundContent::AmmoBoxDropSoundId;
    box->AddComponent<DissolveAnimator>();
    return box;
}

}  // namespace TableSceneArt
