// The engine's asset kinds, gathered from the folders that define them.
#include "engine/engine_asset_kinds.h"

#include "engine/anim/controller_asset.h"
#include "engine/audio/sound_clip.h"
#include "engine/render/material_asset.h"
#include "engine/sprite/sprite_asset.h"

namespace engine {

void RegisterEngineAssetKinds(AssetDatabase& database) {
    RegisterRenderAssetKinds(database);
    RegisterAnimAssetKinds(database);
    RegisterSpriteAssetKind(database);
    RegisterAudioAssetKinds(database);
}

}  // namespace engine
