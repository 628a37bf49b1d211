// Scene dumps: stable text for the same scene, hidden objects left out, single-field reads.
#include "engine/assets/scene_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "asset_test_components.h"
#include "asset_test_paths.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/world.h"

namespace {

using asset_test::AssetTestLink;
using asset_test::AssetTestMover;
using engine::Json;

// A small scene built by hand, the same way every time.
void BuildPool(engine::Scene& scene) {
    // Pool's children cover the cases a dump must tell apart: an inactive object, a hidden one
    // with a visible child, and a disabled component that holds references.
    engine::GameObject* pool = scene.CreateObject("Pool");
    // The expected rotation is 0.0, so the dump may print neither 360.0 nor a tiny negative
    // number.
    pool->transform.SetLocalEulerAngles({0, -0.00001f, 0});  // just under a full turn
    auto* mover = pool->AddComponent<AssetTestMover>();
    mover->speed = 0.1f;
    // A third must come out as 0.333333 and negative zero as plain 0.0.
    mover->heading = {1.0f / 3.0f, -0.0f, 2};
    engine::GameObject* lane = scene.CreateObject("Lane", &pool->transform);
    lane->transform.SetLocalPosition({0.5f, 0, -1});
    lane->SetActive(false);
    engine::GameObject* buoy = scene.CreateObject("Buoy", &pool->transform);
    buoy->SetHiddenFromListing(true);
    // Flag is not hidden itself; it must vanish from the dump because its parent is.
    scene.CreateObject("Flag", &buoy->transform);
    auto* link = scene.CreateObject("Judge", &pool->transform)->AddComponent<AssetTestLink>();
    // References are dumped as paths: target becomes "Pool/Lane", and mover becomes "Pool", the
    // object that carries the component.
    link->target = lane;
    link->mover = mover;
    link->SetEnabled(false);
    scene.CreateObject("Hidden root")->SetHiddenFromListing(true);
}

TEST(SceneDumpTest, DumpOfASmallSceneIsExactlyThis) {
    engine::World world;
    BuildPool(world.scene);
    // Keys stand in alphabetical order at every level and dump() without an indent adds no spaces,
    // so an edit to this literal must keep both. A new field goes in at its sorted place.
    const std::string expected =
        R"([{"activeSelf":true,"children":[)"
        R"({"activeSelf":false,"children":[],"components":[],"name":"Lane",)"
        R"("position":[0.5,0.0,-1.0],"rotation":[0.0,0.0,0.0],"scale":[1.0,1.0,1.0],"tag":"Untagged"},)"
        R"({"activeSelf":true,"children":[],"components":[{"enabled":false,"fields":)"
        R"({"chain":[],"mover":"Pool","target":"Pool/Lane"},"type":"AssetTestLink"}],"name":"Judge",)"
        R"("position":[0.0,0.0,0.0],"rotation":[0.0,0.0,0.0],"scale":[1.0,1.0,1.0],"tag":"Untagged"}],)"
        R"("components":[{"enabled":true,"fields":{"heading":[0.333333,0.0,2.0],"label":"mover",)"
        R"("laps":0,"speed":0.1},"type":"AssetTestMover"}],"name":"Pool",)"
        R"("position":[0.0,0.0,0.0],"rotation":[0.0,0.0,0.0],"scale":[1.0,1.0,1.0],"tag":"Untagged"}])";
    EXPECT_EQ(engine::DumpScene(world.scene).dump(), expected);
}

TEST(SceneDumpTest, SameSceneGivesByteIdenticalText) {
    std::string dumps[2];
    for (std::string& dump : dumps) {
        // World and database live for one pass only, so the two dumps come from separate objects
        // and a pointer value or leftover state in the text would show up as a difference.
        engine::World world;
        engine::AssetDatabase db;
        db.UseFolders({asset_test::ContentFixtures()});
        BuildPool(world.scene);
        engine::Instantiate(*db.Load<engine::Template>("Prefabs/Swimmer"));
        // Running a few frames makes the comparison cover a scene that has been stepped, not only
        // one just built.
        world.Steps(3);
        dump = engine::DumpScene(world.scene).dump(2);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Guards against two dumps that are equal only because the copy is missing from both. The path
    // comes from a reference inside the swimmer.
    EXPECT_NE(dumps[0].find("\"Swimmer/Body/HandL\""), std::string::npos);
    EXPECT_EQ(dumps[0].find("Ghost"), std::string::npos);
}

TEST(SceneDumpTest, ReadFieldFindsOneFieldByObjectPath) {
    engine::World world;
    BuildPool(world.scene);
    // The field is a float, and 0.1f widened to double is about 0.1000000015, so equality with 0.1
    // holds only if the read rounds as the dump does.
    EXPECT_EQ(engine::ReadField(world.scene, "Pool", "AssetTestMover", "speed"), Json(0.1));
    EXPECT_EQ(engine::ReadField(world.scene, "Pool/Judge", "AssetTestLink", "target"),
              Json("Pool/Lane"));
    // Hidden objects are left out of dumps but can still be read.
    world.scene.Find("Pool/Buoy")->AddComponent<AssetTestMover>()->laps = 7;
    EXPECT_EQ(engine::ReadField(world.scene, "Pool/Buoy", "AssetTestMover", "laps"), Json(7));
    struct Miss {
        const char* object;
        const char* component;
        const char* field;
    };
    // Each row goes wrong in one way: unknown object, component not on that object, misspelt
    // field, empty path, empty path segment. The last row names a component and field that do
    // exist on Judge, so only the double slash can make it miss.
    for (const Miss& m :
         {Miss{"Pool/Nope", "AssetTestMover", "speed"}, Miss{"Pool", "AssetTestLink", "target"},
          Miss{"Pool", "AssetTestMover", "spd"}, Miss{"", "AssetTestMover", "speed"},
          Miss{"Pool//Judge", "AssetTestLink", "target"}}) {
        EXPECT_FALSE(engine::ReadField(world.scene, m.object, m.component, m.field))
            << m.object << " " << m.component << " " << m.field;
    }
}

}  // namespace
