// The indicator every shipped character carries: a Target whose mask is the coloured level,
// clipped to the frame's travel, with the good zone (grade 0.65 and up) marked where it starts.
#include <gtest/gtest.h>

#include <string>

#include "../game_test_env.h"
#include "engine/assets/instantiate.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "game/player/target.h"

namespace {

TEST(IndicatorContentTest, EveryCharacterShowsTheGradeAsALevelInsideItsFrame) {
    testenv::GameTestEnv env{testenv::GameTestEnv::ShippedFolders()};
    engine::World world;
    for (int n = 1; n <= 8; ++n) {
        const std::string path = "Prefabs/Character/Character" + std::to_string(n);
        SCOPED_TRACE(path);
        const auto raw = engine::Assets().Load<engine::Template>(path);
        ASSERT_TRUE(raw);
        engine::GameObject* character = engine::Instantiate(world.scene, *raw);
        auto* target = character->GetComponentInChildren<Target>(true);
        ASSERT_NE(target, nullptr);
        // A child of the character at its origin, so Enable's placement is the one that counts.
        EXPECT_EQ(target->transform->Parent(), &character->transform);
        EXPECT_EQ(target->transform->LocalPosition(), engine::Vec3(0.0f));
        // Hidden until a run starts it: a character on show in the menu or the skin shop has
        // no indicator.
        EXPECT_FALSE(target->gameObject->ActiveSelf());
        auto* frame = target->gameObject->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->facing, engine::SpriteFacing::BILLBOARD);

        ASSERT_TRUE(target->masking);
        engine::GameObject& level = *target->masking;
        EXPECT_TRUE(level.transform.IsChildOf(target->transform->Owner().transform));
        EXPECT_EQ(target->LocalPosInPercent(), 0.0f);
        auto* fill = level.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(fill, nullptr);
        // The clip, in the plane of the level's parent, spans the level's travel: with the mask
        // at the bottom the fill lies just below it, at the top it fills it.
        auto* clip = level.GetComponentInParent<engine::SpriteMask>();
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->transform, level.transform.Parent());
        const float clipBottom = clip->center.y - clip->size.y / 2;
        const float clipTop = clip->center.y + clip->size.y / 2;
        EXPECT_FLOAT_EQ(Target::MASK_BOTTOM + fill->QuadMax().y, clipBottom);
        EXPECT_FLOAT_EQ(Target::MASK_TOP + fill->QuadMin().y, clipBottom);
        EXPECT_FLOAT_EQ(Target::MASK_TOP + fill->QuadMax().y, clipTop);
        EXPECT_FLOAT_EQ(fill->size.x, clip->size.x);
        const float travel = clipTop - clipBottom;
        const float clipY = clip->transform->LocalPosition().y;  // in the frame's plane

        // The good zone's line sits at 0.65 of the travel and stands out of the frame.
        engine::Transform* line = target->transform->Find("GoodZoneLine");
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->LocalPosition().y, clipY + clipBottom + 0.65f * travel);
        auto* mark = line->Owner().GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(mark, nullptr);
        EXPECT_GT(mark->size.x, frame->size.x);
    }
}

}  // namespace
