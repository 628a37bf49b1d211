// What the UI looks like this frame, back to front: the one thing the renderer reads of it.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class DynamicTexture;
class GameObject;
class Image;
class Scene;
class Selectable;
struct Sprite;
class Text;

enum class UiDrawKind { IMAGE, TEXT };

// Pointers stay valid until the scene changes; build the list again each frame.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::IMAGE;
    GameObject* object = nullptr;
    const Image* image = nullptr;  // IMAGE: type, fill, the sprite's own settings
    const Text* text = nullptr;    // TEXT: content, font size, alignment, bold
    UiRect rect;     // where to draw, canvas units (an image keeping its aspect is inset)
    UiRect hitRect;  // the element's whole rect: what the pointer hits
    UiRect clip;     // draw and hit only inside; the whole canvas when no mask applies
    // The element's colour times its widget's tint, alpha times every CanvasGroup above.
    Color color;
    const Sprite* sprite = nullptr;  // null: a plain rectangle, or not loaded yet
    std::string_view spritePath;     // after a widget's sprite swap
    const DynamicTexture* texture = nullptr;  // IMAGE: pixels drawn over the rect, or null
    bool raycastTarget = false;  // takes pointer hits (its flag, and no group lets them through)
    int sortingOrder = 0;        // of its canvas
};

struct UiDrawList {
    Vec2 canvasSize{0.0f};
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
    std::vector<UiDrawItem> items;

    // BuildDrawList's working storage, kept with the list so that rebuilding it every frame
    // allocates nothing once warm. Meaningless between builds.
    struct Scratch {
        std::vector<std::pair<Canvas*, size_t>> canvases;         // with their place in Canvas::All
        std::vector<std::pair<const Image*, size_t>> imageItems;  // image, its item
        std::vector<std::pair<const Selectable*, bool>> selectables;  // widget, groups allow
        std::vector<bool> hidden;
    } scratch;
};

// Every drawn element of every active, enabled root canvas: canvases by sortingOrder, then
// depth-first through each canvas (a parent before its children, an earlier sibling before a
// later one, an object's images and texts in component order). Only active objects with enabled
// components appear; transparent ones still do, since they still take hits. A toggle's check
// mark is left out while the toggle is off. The first form uses the current World's screen.
UiDrawList BuildDrawList(const Scene& scene);
UiDrawList BuildDrawList(const Scene& scene, const Screen& screen);
// Refills `list`, keeping its storage: for callers that build one every frame.
void BuildDrawList(const Scene& scene, const Screen& screen, UiDrawList& list);

// The topmost item under a canvas point that takes pointer hits, or null.
const UiDrawItem* FindRaycastTarget(const UiDrawList& list, Vec2 canvasPoint);

}  // namespace engine
