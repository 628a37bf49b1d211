// SocialMedia through the recording bridge: the class it binds, the calls and their arguments,
// and nothing called once the class is missing.
#include "game/services/social_media.h"

#include <gtest/gtest.h>

#include "../game_test_env.h"
#include "game/services/game_services.h"

namespace {

using Call = game::RecordingNativeBridge::Call;

TEST(SocialMedia, InitOnConstructionThenShareMeWithThePictureAndAnEmptyText) {
    testenv::GameTestEnv env;
    auto& bridge = static_cast<game::RecordingNativeBridge&>(*game::Services().nativeBridge);
    SocialMedia social;
    social.ShareMe("TWFu");
    social.Clicked();
    EXPECT_EQ(bridge.Bound(), std::vector<std::string>{"com.zq.kvb.sdk.KVB_SDK"});
    ASSERT_EQ(bridge.Calls().size(), 3u);
    EXPECT_EQ(bridge.Calls()[0].method, "Init");
    EXPECT_TRUE(bridge.Calls()[0].args.empty());
    EXPECT_EQ(bridge.Calls()[1].args, (std::vector<std::string>{"TWFu", ""}));
    // The shipped picture: base64 of a JPEG ("/9j/" is the start-of-image marker).
    EXPECT_EQ(bridge.Calls()[2].args.at(0).substr(0, 4), "/9j/");
    EXPECT_GT(bridge.Calls()[2].args.at(0).size(), 10000u);
}

class MissingClassBridge final : public game::NativeBridge {
public:
    bool BindClass(const std::string&) override { return false; }
    bool CallStaticVoid(const std::string&, const std::string&,
                        const std::vector<std::string>&) override {
        ++calls;
        return true;
    }
    int calls = 0;
};

TEST(SocialMedia, WithoutTheClassNothingIsCalled) {
    testenv::GameTestEnv env;
    auto bridge = std::make_unique<MissingClassBridge>();
    MissingClassBridge* missing = bridge.get();
    game::Services().nativeBridge = std::move(bridge);
    SocialMedia social;
    social.ShareMe("TWFu");
    EXPECT_TRUE(social.pluginClass.empty());
    EXPECT_EQ(missing->calls, 0);
}

}  // namespace
