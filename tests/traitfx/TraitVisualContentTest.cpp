/*
 * Checks the trait props that GameContent builds, first as templates and then as shown by a real
 * spawner. The fixture creates the whole set for each test; one test examines names, hover texts,
 * meshes and materials, the other passes the set to ConfigureTraitVisualSpawner and compares the
 * clones with their templates. The order of the set matters, since the entry at index i must use
 * template i and the trait with value i + 1.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "enemy/EnemyTraitController.h"
#include "enemy/EnemyTraitVisualInstance.h"
#include "enemy/EnemyTraitVisualSpawner.h"
#include "EngineTest.h"
#include "data/GameContent.h"
#include "interaction/InspectableItem.h"
#include "core/Text.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"

using T = EnemyTraitController::EnemyTrait;

namespace {

class TraitVisualContentTest : public EngineTest {
protected:
    // The EngineTest base is constructed before this member initializer runs, so its setup
    // precedes the creation of the templates.
    TraitVisualContentTest() : templates(GameContent::CreateTraitVisualTemplates()) {}
    std::vector<eng::GameObject*> templates;
};

}  // namespace

TEST_F(TraitVisualContentTest, EveryTraitHasItsOwnDrawnProp) {
    ASSERT_EQ(templates.size(), 7u);
    // Sets drop duplicates, so reaching a size of seven at the end proves that no two props share
    // a name or a hover name.
    std::set<std::string> names, hoverNames;
    for (eng::GameObject* prop : templates) {
        SCOPED_TRACE(prop->GetName());
        EXPECT_TRUE(prop->IsTemplate());
        names.insert(prop->GetName());
        auto* inspectable = prop->GetComponent<InspectableItem>();
        ASSERT_NE(inspectable, nullptr);
        EXPECT_FALSE(eng::IsNullOrWhiteSpace(inspectable->ItemDescription()));
        hoverNames.insert(inspectable->ItemName());
        auto* renderer = prop->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->GetMesh(), nullptr);
        EXPECT_GE(renderer->GetMesh()->SubMeshCount(), 1);
        // Each submesh needs its own material, so the two counts have to agree.
        EXPECT_EQ(static_cast<int>(renderer->SharedMaterials().size()), renderer->GetMesh()->SubMeshCount());
        for (const auto& material : renderer->SharedMaterials()) {
            ASSERT_TRUE(material);
            EXPECT_EQ(material->GetShader()->GetName(), "Standard");
        }
        // Small enough to sit on the table, standing on its origin.
        const eng::Bounds bounds = renderer->GetMesh()->LocalBounds();
        EXPECT_LT(bounds.Size().x, 0.15f);
        EXPECT_LT(bounds.Size().y, 0.15f);
        EXPECT_NEAR(bounds.Min().y, 0.0f, 0.005f);
    }
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(hoverNames.size(), 7u);
    EXPECT_EQ(hoverNames.count("Inspectable Item"), 0u);
    // The templates were built in the fixture's constructor, so this also covers warnings logged
    // while they were created.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(TraitVisualContentTest, SpawnerShowsEachTraitWithItsProp) {
    eng::GameObject* go = eng::CreateGameObject("TraitVisuals");
    go->SetActive(false);
    auto* spawner = go->AddComponent<EnemyTraitVisualSpawner>();
    GameContent::ConfigureTraitVisualSpawner(*spawner, templates);
    go->SetActive(true);
    ASSERT_EQ(spawner->traitVisuals.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        const EnemyTraitVisualSpawner::TraitVisualEntry& entry = spawner->traitVisuals[i];
        // Trait values start at 1 here: index 0 holds value 1 and index 6 holds value 7. The casts
        // make a failure print plain numbers.
        EXPECT_EQ(static_cast<int>(entry.Trait()), static_cast<int>(i) + 1);
        EXPECT_EQ(entry.Template(), templates[i]);
        EXPECT_EQ(entry.Template()->GetName(), std::string("TraitVisual_") + ToString(entry.Trait()));
    }

    eng::GameObject* enemy = eng::CreateGameObject("Enemy");
    enemy->SetActive(false);
    auto* controller = enemy->AddComponent<EnemyTraitController>();
    // Every trait but DoubleFaced, which never comes with Frenzy.
    controller->guaranteedTraits = {T::Regeneration, T::Thief, T::Greedy, T::Demon, T::Frenzy, T::Magician};
    // No random extras, so exactly the six listed traits are active.
    controller->traitCount = 0;
    enemy->SetActive(true);
    spawner->SpawnVisuals(controller);

    // Follows the order of guaranteedTraits, because the controller's order decides the order of
    // the visuals.
    const std::vector<std::string> expected{"TraitVisual_Regeneration", "TraitVisual_Thief", "TraitVisual_Greedy",
                                            "TraitVisual_Demon",        "TraitVisual_Frenzy", "TraitVisual_Magician"};
    ASSERT_EQ(spawner->SpawnedVisuals().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        eng::GameObject* visual = spawner->SpawnedVisuals()[i].Get();
        EXPECT_EQ(visual->GetName(), expected[i]);
        // The same index fits both lists because every trait has exactly one entry.
        EXPECT_EQ(visual->GetComponent<EnemyTraitVisualInstance>()->Trait(), controller->ActiveTraits()[i]);
        auto* inspectable = visual->GetComponent<InspectableItem>();
        ASSERT_NE(inspectable, nullptr);
        // Looks the template up by the clone's expected name and compares hover names, so the text
        // must have survived cloning.
        EXPECT_EQ(inspectable->ItemName(), eng::FindTemplate(expected[i])->GetComponent<InspectableItem>()->ItemName());
        EXPECT_TRUE(inspectable->HasOutline());
    }
}
