// The GPU copy of an atlas page, kept in step with the fields added each frame: as many rows as
// the page holds, which the shaders' AtlasTexel stretches v to.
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

    // Uploads the rows of `page` that changed since the last call, or all of them when the page
    // holds more rows than before.
    void Sync(AtlasPage& page);
    // Binds the texture to texture unit `unit`, leaving unit 0 active.
    void Bind(int unit) const;

private:
    GLuint texture_ = 0;
    int rows_ = 0;  // allocated; 0 before the first upload
};

}  // namespace frontend
