// The GPU copy of an atlas page, kept in step with the fields added each frame.
#pragma once

#include <epoxy/gl.h>

namespace frontend {

class AtlasPage;

class AtlasTexture {
public:
    AtlasTexture();
    ~AtlasTexture();
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    // Uploads the rows of `page` that changed since the last call.
    void Sync(AtlasPage& page);
    // Binds the texture to texture unit `unit`, leaving unit 0 active.
    void Bind(int unit) const;

private:
    GLuint texture_ = 0;
    bool allocated_ = false;
};

}  // namespace frontend
