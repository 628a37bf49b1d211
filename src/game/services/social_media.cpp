// The native bridge's two calls.
#include "game/services/social_media.h"

#include "engine/assets/asset_database.h"
#include "game/core/kvb.h"
#include "game/services/game_services.h"
#include "game/services/share_picture.h"

// Binds the native plugin class once, on construction, and sends share requests to it. pluginClass
// stays empty when binding fails, and ShareMe takes that as the sign to do nothing. Clicked loads
// the built-in picture and passes its base64 text to ShareMe.
SocialMedia::SocialMedia() {
    game::NativeBridge& bridge = *game::Services().nativeBridge;
    if (!bridge.BindClass(PLUGIN_CLASS)) return;
    pluginClass = PLUGIN_CLASS;
    bridge.CallStaticVoid(pluginClass, "Init", {});
}

void SocialMedia::ShareMe(const std::string& base64Img) {
    if (pluginClass.empty()) return;
    game::Services().nativeBridge->CallStaticVoid(pluginClass, "ShareMe", {base64Img, ""});
}

void SocialMedia::Clicked() {
    const auto picture = engine::Assets().Load<SharePicture>(SharePicture::PATH);
    if (!picture) {
        KVB::LogWarning("The share picture does not load; nothing is shared");
        return;
    }
    ShareMe(picture->jpegBase64);
}
