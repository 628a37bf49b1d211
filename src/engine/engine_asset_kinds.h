// Every asset kind the engine's folders define, installed in one call.
//
// The asset folder knows only templates; materials (render), controllers (anim), sprites (ui)
// and sound clips (audio) are registered by their own folders. A World installs them all in the
// process database, so game code never calls this; a database made by hand needs it.
#pragma once

namespace engine {

class AssetDatabase;

void RegisterEngineAssetKinds(AssetDatabase& database);

}  // namespace engine
