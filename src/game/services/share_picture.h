// The game's built-in share picture: a JPEG of the game as base64 text, a content asset of kind
// "SharePicture" ({"kind": "SharePicture", "jpegBase64": "..."}).
#pragma once

#include <string>

#include "engine/assets/asset.h"

class SharePicture : public engine::Asset {
public:
    static constexpr const char* KIND = "SharePicture";
    static constexpr const char* PATH = "Data/SharePicture";
    SharePicture() : engine::Asset(KIND) {}

    std::string jpegBase64;
};
