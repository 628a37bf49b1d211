// Template parsing and copying: placement, fields, references and hook timing of copies.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "asset_test_components.h"
#include "asset_test_paths.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/world.h"

namespace {

using asset_test::AssetTestLink;
using asset_test::AssetTestMover;
using engine::GameObject;
using engine::Vec3;
using Lines = std::vector<std::string>;

// Copies the Swimmer template and live scene objects through Instantiate and compares the copies
// with their source. The fixture loads the template and points the shared journal at its own list,
// where the test components note their hooks. Take hands over the lines so far and empties the
// list, so an expectation sees just what happened since the last Take. Vectors are compared within
// 1e-4, because positions pass through rotations and scales that leave small float errors.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Looks the path up relative to parent and gives null on a miss, so a caller can assert on the
// result before using it.
GameObject* Child(GameObject* parent, const char* path) {
    engine::Transform* t = parent->transform.Find(path);
    return t ? &t->Owner() : nullptr;
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.UseFolders({asset_test::ContentFixtures()});
        swimmer = db.Load<engine::Template>("Prefabs/Swimmer");
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // swimmer without a check of their own.
        ASSERT_NE(swimmer, nullptr);
        asset_test::journal = &journal;
    }
    // Members are destroyed in reverse order, so journal goes before world. Clearing the shared
    // pointer first keeps components that are torn down with the world from writing into a dead
    // list.
    void TearDown() override { asset_test::journal = nullptr; }
    // std::exchange moves the lines out and leaves an empty list behind.
    Lines Take() { return std::exchange(journal, {}); }

    engine::World world;
    engine::AssetDatabase db;
    std::shared_ptr<const engine::Template> swimmer;
    Lines journal;
};

TEST_F(TemplateTest, CopyHasThePlacementFieldsAndStatesOfTheTemplate) {
    GameObject* root = engine::Instantiate(*swimmer);
    ASSERT_NE(root, nullptr);
    GameObject* body = Child(root, "Body");
    GameObject* hand = Child(root, "Body/HandL");
    GameObject* ghost = Child(root, "Ghost");
    ASSERT_TRUE(body && hand && ghost);

    EXPECT_EQ(root->Name(), "Swimmer");
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(body->Tag(), "Untagged");
    EXPECT_EQ(root->transform.Parent(), nullptr);
    ExpectNear(root->transform.Position(), {1, 2, 3});
    ExpectNear(root->transform.LocalEulerAngles(), {0, 90, 0});
    ExpectNear(root->transform.LocalScale(), {2, 2, 2});
    ExpectNear(hand->transform.LocalPosition(), {-0.5f, 0, 0});
    // The hand sits at -0.5 on x inside Body, and the 1 on y has to come from Body's own
    // placement. Passing the combined point through the root also brings in its scale of 2, its
    // turn and its position.
    ExpectNear(hand->transform.Position(), root->transform.TransformPoint({-0.5f, 1, 0}));

    auto* mover = root->GetComponent<AssetTestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->label, "root");
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->laps, 3);
    ExpectNear(mover->heading, {1, 0, 0});

    // Disabled component: woken with its object, not enabled.
    auto* bodyMover = body->GetComponent<AssetTestMover>();
    EXPECT_FALSE(bodyMover->Enabled());
    EXPECT_TRUE(bodyMover->IsAwake());
    EXPECT_TRUE(hand->GetComponent<AssetTestMover>()->IsActiveAndEnabled());

    // Inactive, hidden child: exists, asleep until activated.
    EXPECT_FALSE(ghost->ActiveSelf());
    EXPECT_TRUE(ghost->HiddenFromListing());
    EXPECT_FALSE(ghost->GetComponent<AssetTestMover>()->IsAwake());
    EXPECT_TRUE(root->ActiveInHierarchy());
}

TEST_F(TemplateTest, ReferencesLeadIntoTheirOwnCopy) {
    // Two copies of one template are needed here: a reference that leads into the template or into
    // the other copy would go unnoticed with just one.
    GameObject* first = engine::Instantiate(*swimmer);
    GameObject* second = engine::Instantiate(*swimmer);
    for (GameObject* root : {first, second}) {
        auto* link = root->GetComponent<AssetTestLink>();
        ASSERT_NE(link, nullptr);
        GameObject* body = Child(root, "Body");
        GameObject* hand = Child(root, "Body/HandL");
        EXPECT_EQ(link->target.Get(), hand);
        // A component reference names the object that carries it.
        EXPECT_EQ(link->mover.Get(), body->GetComponent<AssetTestMover>());
        ASSERT_EQ(link->chain.size(), 3u);
        EXPECT_EQ(link->chain[0].Get(), root);
        EXPECT_EQ(link->chain[1].Get(), body);
        EXPECT_EQ(link->chain[2].Get(), hand);
    }
    // The targets must differ between copies, which rules out one shared object behind both links.
    EXPECT_NE(first->GetComponent<AssetTestLink>()->target.Get(),
              second->GetComponent<AssetTestLink>()->target.Get());
}

TEST_F(TemplateTest, HooksRunAtCopyTimeInHierarchyOrderAfterReferencesAreSet) {
    GameObject* root = engine::Instantiate(*swimmer);
    // Body's mover is disabled (Awake only); Ghost is inactive (nothing).
    EXPECT_EQ(Take(), (Lines{"root.Awake", "root.OnEnable", "link.Awake", "body.Awake",
                             "hand.Awake", "hand.OnEnable"}));
    // Activation alone must bring the missing hooks, again without a step.
    Child(root, "Ghost")->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"ghost.Awake", "ghost.OnEnable"}));
    // Start, unlike Awake and OnEnable, is checked only after a frame has run.
    world.Step();
    EXPECT_TRUE(root->GetComponent<AssetTestMover>()->HasStarted());
}

TEST_F(TemplateTest, CopyUnderAParentKeepsTheLocalPlacement) {
    GameObject* dock = world.scene.CreateObject("Dock");
    dock->transform.SetLocalPosition({10, 0, 0});
    dock->transform.SetLocalEulerAngles({0, 90, 0});
    // The parent is moved, turned and scaled so that a copy which kept its world placement instead
    // of its local one would give different numbers below.
    dock->transform.SetLocalScale({3, 3, 3});
    GameObject* root = engine::Instantiate(*swimmer, &dock->transform);
    EXPECT_EQ(root->transform.Parent(), &dock->transform);
    // Dock is the one root, so the copy was not left in the root list as well.
    EXPECT_EQ(world.scene.Roots().size(), 1u);
    ExpectNear(root->transform.LocalPosition(), {1, 2, 3});
    ExpectNear(root->transform.LocalEulerAngles(), {0, 90, 0});
    ExpectNear(root->transform.LocalScale(), {2, 2, 2});
    // The world position follows from the parent: the local height of 2, for instance, becomes 2 *
    // 3 = 6 under Dock's scale, as a turn about y leaves heights alone.
    ExpectNear(root->transform.Position(), dock->transform.TransformPoint({1, 2, 3}));
}

TEST_F(TemplateTest, CopyUnderAnInactiveParentWaitsForActivation) {
    GameObject* shelf = world.scene.CreateObject("Shelf");
    // This has to come before the copy is made; under an active parent the hooks would run during
    // Instantiate and the empty journal below would fail.
    shelf->SetActive(false);
    engine::Instantiate(*swimmer, &shelf->transform);
    EXPECT_TRUE(Take().empty());
    shelf->SetActive(true);
    // The delayed hooks come in the same order as for a copy made under no parent, with Ghost
    // still silent because its own flag is off.
    EXPECT_EQ(Take(), (Lines{"root.Awake", "root.OnEnable", "link.Awake", "body.Awake",
                             "hand.Awake", "hand.OnEnable"}));
}

// Copies of scene objects: references inside the copied subtree are remapped by position
// (siblings may share a name), references outside it stay.
TEST_F(TemplateTest, LiveCopyRemapsReferencesInsideTheSubtree) {
    engine::Scene& scene = world.scene;
    GameObject* outsider = scene.CreateObject("Outsider");
    GameObject* team = scene.CreateObject("Team");
    team->transform.SetLocalPosition({4, 0, 0});
    team->SetTag("Player");
    auto* teamMover = team->AddComponent<AssetTestMover>();
    teamMover->label = "team";
    teamMover->speed = 4;
    GameObject* first = scene.CreateObject("Dup", &team->transform);
    // Both children are called "Dup" and the link targets the second, so a remap that went by name
    // or path could pick the wrong sibling.
    GameObject* second = scene.CreateObject("Dup", &team->transform);
    second->transform.SetLocalPosition({0, 5, 0});
    auto* wingMover = second->AddComponent<AssetTestMover>();
    wingMover->label = "wing";
    // Off in two ways, as a component and through its object, so the copy has to carry over both
    // flags.
    wingMover->SetEnabled(false);
    second->SetActive(false);
    auto* link = first->AddComponent<AssetTestLink>();
    link->target = second;
    link->mover = teamMover;
    // One reference of each kind: outside the subtree, to the copied root itself, and null.
    link->chain = {outsider, team, nullptr};
    // Drops the hook lines that building the team produced, so the later Take shows the copy's
    // hooks alone.
    Take();

    GameObject* copy = engine::Instantiate(*team);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, team);
    EXPECT_EQ(copy->transform.Parent(), nullptr);
    // Outsider, Team and the copy.
    EXPECT_EQ(scene.Roots().size(), 3u);
    EXPECT_EQ(copy->Tag(), "Player");
    ExpectNear(copy->transform.LocalPosition(), {4, 0, 0});
    ASSERT_EQ(copy->transform.ChildCount(), 2);
    GameObject* copyFirst = &copy->transform.GetChild(0)->Owner();
    GameObject* copySecond = &copy->transform.GetChild(1)->Owner();
    ExpectNear(copySecond->transform.LocalPosition(), {0, 5, 0});
    EXPECT_FALSE(copySecond->ActiveSelf());

    auto* copyMover = copy->GetComponent<AssetTestMover>();
    EXPECT_EQ(copyMover->label, "team");
    EXPECT_FLOAT_EQ(copyMover->speed, 4);
    EXPECT_FALSE(copySecond->GetComponent<AssetTestMover>()->Enabled());
    auto* copyLink = copyFirst->GetComponent<AssetTestLink>();
    ASSERT_NE(copyLink, nullptr);
    EXPECT_EQ(copyLink->target.Get(), copySecond);
    EXPECT_EQ(copyLink->mover.Get(), copyMover);
    ASSERT_EQ(copyLink->chain.size(), 3u);
    EXPECT_EQ(copyLink->chain[0].Get(), outsider);
    EXPECT_EQ(copyLink->chain[1].Get(), copy);
    // A null entry stays null and keeps its slot, so the list still has three entries.
    EXPECT_FALSE(copyLink->chain[2]);
    // Nothing from "wing" appears, because its object is inactive in the copy too.
    EXPECT_EQ(Take(), (Lines{"team.Awake", "team.OnEnable", "link.Awake"}));

    // The copy is its own: changing the original afterwards leaves it alone.
    teamMover->speed = 9;
    // Changes the original's reference as well as a plain value, so both kinds of field are shown
    // to be independent of the source.
    link->target = first;
    EXPECT_FLOAT_EQ(copyMover->speed, 4);
    EXPECT_EQ(copyLink->target.Get(), copySecond);
}

TEST_F(TemplateTest, LiveCopyOfACopyUnderAParent) {
    GameObject* original = engine::Instantiate(*swimmer);
    GameObject* dock = world.scene.CreateObject("Dock");
    // The source is itself a copy whose references already point at live objects, so they must be
    // moved on from the first copy into this one.
    GameObject* copy = engine::Instantiate(*original, &dock->transform);
    EXPECT_EQ(copy->transform.Parent(), &dock->transform);
    auto* link = copy->GetComponent<AssetTestLink>();
    EXPECT_EQ(link->target.Get(), Child(copy, "Body/HandL"));
    EXPECT_EQ(link->mover.Get(), Child(copy, "Body")->GetComponent<AssetTestMover>());
    // Both the inactive and the hidden state have to survive a second round of copying.
    EXPECT_FALSE(Child(copy, "Ghost")->ActiveSelf());
    EXPECT_TRUE(Child(copy, "Ghost")->HiddenFromListing());
}

}  // namespace
