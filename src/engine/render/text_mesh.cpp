// Registration of the world text component.
#include "engine/render/text_mesh.h"

TL_REGISTER_COMPONENT(engine::TextMesh)
