// The native bridge with a real Java runtime: SocialMedia's Init and ShareMe reach the Java
// class with their arguments, and ShareMe saves the picture in the data folder.
#include "frontend/jni_bridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../game/game_test_env.h"
#include "engine/platform/log.h"
#include "game/services/game_services.h"
#include "game/services/social_media.h"

namespace {

namespace fs = std::filesystem;

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One test for the whole runtime: a process can start only one.
TEST(JniBridge, SocialMediaInitsAndSharesThroughTheJavaClass) {
    // The runtime's own use of signals and memory is what the sanitizer reports as faults.
    if (UnderAddressSanitizer()) GTEST_SKIP() << "a Java runtime does not run under ASan";
    if (frontend::JniBridge::FindLibJvm().empty()) GTEST_SKIP() << "no Java runtime installed";
    testenv::GameTestEnv env;
    const fs::path data = fs::temp_directory_path() / ("tl-jni-" + std::to_string(getpid()));
    fs::remove_all(data);
    auto bridge = std::make_unique<frontend::JniBridge>(data);
    frontend::JniBridge* jni = bridge.get();
    game::Services().nativeBridge = std::move(bridge);

    SocialMedia social;
    EXPECT_EQ(social.pluginClass, SocialMedia::PLUGIN_CLASS);
    EXPECT_EQ(jni->StaticInt(SocialMedia::PLUGIN_CLASS, "initCalls"), 1);

    social.Clicked();  // the built-in picture
    const std::string saved = ReadAll(data / "share.jpg");
    ASSERT_GT(saved.size(), 1000u);
    EXPECT_EQ(static_cast<unsigned char>(saved[0]), 0xFF);  // a JPEG's start of image
    EXPECT_EQ(static_cast<unsigned char>(saved[1]), 0xD8);
    EXPECT_EQ(jni->StaticString(SocialMedia::PLUGIN_CLASS, "lastShareText"), "");

    // "TWFu" is "Man": the first argument arrives as given.
    social.ShareMe("TWFu");
    EXPECT_EQ(ReadAll(data / "share.jpg"), "Man");

    // A throw on the Java side is one line and the game goes on.
    engine::log::Capture log;
    social.ShareMe("not base64!");
    EXPECT_EQ(log.Count("ShareMe failed"), 1);
    EXPECT_EQ(ReadAll(data / "share.jpg"), "Man");
    EXPECT_FALSE(jni->BindClass("com.example.Missing"));
    fs::remove_all(data);
}

}  // namespace
