// The bridge to the native platform library: initialised when made, shares a picture. Nothing
// in the game makes one; a control, a script command or a test does.
#pragma once

#include <string>

class SocialMedia {
public:
    static constexpr const char* PLUGIN_CLASS = "com.zq.kvb.sdk.KVB_SDK";

    // Binds the class and calls its static Init(); through the game services' NativeBridge,
    // which starts the Java runtime on first use.
    SocialMedia();

    // The class bound, or empty when it could not be (then the calls do nothing).
    std::string pluginClass;

    // The static ShareMe(picture, "").
    void ShareMe(const std::string& base64Img);
    // Shares the game's built-in picture (Data/SharePicture); nothing when it does not load.
    void Clicked();
};
