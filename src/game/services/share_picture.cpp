// Reading the share picture asset; registered with the process's asset database when the
// game's code is loaded.
#include "game/services/share_picture.h"

#include <memory>

#include "engine/assets/asset_database.h"

namespace {

// Accepts a share picture asset only when its text has the length and characters of base64, and
// keeps that text undecoded for the caller.
bool IsBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '/' || c == '='))
            return false;
    return true;
}

std::shared_ptr<const engine::Asset> Parse(const engine::Json& json, std::string& error) {
    const auto text = json.find("jpegBase64");
    // The order matters: get<std::string>() throws on other JSON types, so presence and type are
    // tested before the text is checked.
    if (text == json.end() || !text->is_string() || !IsBase64(text->get<std::string>())) {
        error = "/jpegBase64: expected base64 text";
        return nullptr;
    }
    auto picture = std::make_shared<SharePicture>();
    picture->jpegBase64 = text->get<std::string>();
    return picture;
}

// Runs during static initialization, so the kind is known without anyone calling into here.
[[maybe_unused]] const bool registered = [] {
    engine::Assets().RegisterJsonKind(SharePicture::KIND, &Parse);
    return true;
}();

}  // namespace
