// Builds the back-to-front list of what the UI shows.
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>
#include <utility>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_frame.h"

namespace engine {

namespace {

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// What a component is to the UI. Found once per type with dynamic_cast and then looked up, since
// the tree walk meets every component of every UI object each frame.
enum Role : uint8_t {
    NONE = 0,
    IMAGE = 1 << 0,
    TEXT = 1 << 1,
    SELECTABLE = 1 << 2,
    GROUP = 1 << 3,
    MASK = 1 << 4,
    LAYOUT = 1 << 5,
};

struct TypeRole {
    const TypeInfo* type;
    uint8_t role;
};

uint8_t RoleOf(const Component& c) {
    // Keyed by type record: a class without its own record shares its base's, and its role.
    // A flat table sorted by record, with room for every type a canvas holds, so a widget of a
    // type not seen before (the first of its screen) costs no allocation in a hit test.
    static std::vector<TypeRole> roles = [] {
        std::vector<TypeRole> table;
        table.reserve(128);
        return table;
    }();
    const TypeInfo* type = &c.Type();
    const auto at = std::lower_bound(roles.begin(), roles.end(), type,
                                     [](const TypeRole& r, const TypeInfo* t) {
                                         return std::less<const TypeInfo*>()(r.type, t);
                                     });
    if (at != roles.end() && at->type == type) return at->role;
    uint8_t role = NONE;
    if (dynamic_cast<const Image*>(&c)) role |= IMAGE;
    if (dynamic_cast<const Text*>(&c)) role |= TEXT;
    if (dynamic_cast<const Selectable*>(&c)) role |= SELECTABLE;
    if (dynamic_cast<const CanvasGroup*>(&c)) role |= GROUP;
    if (dynamic_cast<const RectMask*>(&c)) role |= MASK;
    if (dynamic_cast<const RectLayout*>(&c)) role |= LAYOUT;
    roles.insert(at, {type, role});
    return role;
}

// What an element inherits from the elements above it.
struct Inherited {
    CanvasGroup::Effect group;
    UiRect clip;
};

class Builder {
public:
    explicit Builder(UiDrawList& list)
        : list_(list),
          imageItems_(list.scratch.imageItems),
          selectables_(list.scratch.selectables) {
        // Room for a full screen from the first build, so a hit test on a screen busier than any
        // before does not grow the lists mid-frame.
        list_.items.reserve(256);
        imageItems_.reserve(256);
        selectables_.reserve(64);
        imageItems_.clear();
        selectables_.clear();
    }

    // `parent` is the frame the object is laid out in; null for a canvas, which fills `canvas`.
    void Visit(GameObject& object, const UiFrame* parent, const UiFrame& canvas, Inherited in,
               int sortingOrder) {
        const RectLayout* layout = nullptr;
        bool masked = false;
        for (const auto& c : object.Components()) {
            const uint8_t role = RoleOf(*c);
            if (role & LAYOUT) layout = static_cast<const RectLayout*>(c.get());
            if (!c->Enabled()) continue;
            if (role & GROUP) static_cast<const CanvasGroup*>(c.get())->ApplyTo(in.group);
            if (role & MASK) masked = true;
        }
        const UiFrame frame = parent ? parent->Child(object, layout) : canvas;
        const UiRect rect = frame.CanvasRect();
        if (masked) in.clip = in.clip.Intersect(rect);

        for (const auto& c : object.Components()) {
            const uint8_t role = RoleOf(*c);
            // A disabled widget keeps its look, but its toggle's check mark still follows isOn.
            if (role & SELECTABLE)
                selectables_.push_back(
                    {static_cast<const Selectable*>(c.get()), in.group.interactable});
            if (!(role & (IMAGE | TEXT)) || !c->Enabled()) continue;
            if (role & IMAGE) {
                auto* image = static_cast<Image*>(c.get());
                const Sprite* sprite = image->CurrentSprite();
                UiDrawItem& item =
                    Add(object, rect, in, sortingOrder, image->color, image->raycastTarget);
                item.image = image;
                item.rect = image->DrawRect(rect);
                item.sprite = sprite;
                item.spritePath = image->spritePath;
                item.texture = image->CurrentTexture();
                imageItems_.emplace_back(image, list_.items.size() - 1);
            } else {
                auto* text = static_cast<const Text*>(c.get());
                UiDrawItem& item =
                    Add(object, rect, in, sortingOrder, text->color, text->raycastTarget);
                item.kind = UiDrawKind::TEXT;
                item.text = text;
            }
        }
        for (Transform* child : object.transform.Children()) {
            GameObject& o = child->Owner();
            if (o.ActiveInHierarchy()) Visit(o, &frame, canvas, in, sortingOrder);
        }
    }

    // Widget states show on their target graphics, which may sit anywhere in the tree.
    void ApplyWidgetStates() {
        // By image, then by item: a look-up finds an image's first item.
        std::sort(imageItems_.begin(), imageItems_.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? std::less<const Image*>()(a.first, b.first)
                                      : a.second < b.second;
        });
        std::vector<bool>& hidden = list_.scratch.hidden;
        hidden.assign(list_.items.size(), false);
        for (const auto& [s, groupsAllow] : selectables_) {
            if (auto* toggle = dynamic_cast<const Toggle*>(s); toggle && !toggle->isOn)
                if (const size_t* i = ItemOf(toggle->graphic.Get())) hidden[*i] = true;
            const size_t* i = s->Enabled() ? ItemOf(s->TargetGraphic()) : nullptr;
            if (!i) continue;
            UiDrawItem& item = list_.items[*i];
            const SelectionState state = s->StateGiven(groupsAllow);
            item.color = Multiply(item.color, s->TintFor(state));
            if (const std::string* path = s->SpritePathFor(state)) {
                item.spritePath = *path;
                item.sprite = s->SpriteFor(state);
            }
        }
        size_t kept = 0;
        for (size_t i = 0; i < list_.items.size(); ++i)
            if (!hidden[i]) list_.items[kept++] = list_.items[i];
        list_.items.resize(kept);
    }

private:
    UiDrawItem& Add(GameObject& object, const UiRect& rect, const Inherited& in, int sortingOrder,
                    Color color, bool raycastTarget) {
        UiDrawItem& item = list_.items.emplace_back();
        item.object = &object;
        item.rect = item.hitRect = rect;
        item.clip = in.clip;
        color.a *= in.group.alpha;
        item.color = color;
        item.raycastTarget = raycastTarget && in.group.blocksRaycasts;
        item.sortingOrder = sortingOrder;
        return item;
    }

    const size_t* ItemOf(const Image* image) const {
        if (!image) return nullptr;
        const auto it =
            std::lower_bound(imageItems_.begin(), imageItems_.end(), image,
                             [](const std::pair<const Image*, size_t>& entry, const Image* key) {
                                 return std::less<const Image*>()(entry.first, key);
                             });
        return it == imageItems_.end() || it->first != image ? nullptr : &it->second;
    }

    UiDrawList& list_;
    std::vector<std::pair<const Image*, size_t>>& imageItems_;
    // Each widget with whether the CanvasGroups above let it interact.
    std::vector<std::pair<const Selectable*, bool>>& selectables_;
};

}  // namespace

UiDrawList BuildDrawList(const Scene& scene) { return BuildDrawList(scene, ScreenOf(scene)); }

UiDrawList BuildDrawList(const Scene& scene, const Screen& screen) {
    UiDrawList list;
    BuildDrawList(scene, screen, list);
    return list;
}

void BuildDrawList(const Scene& scene, const Screen& screen, UiDrawList& list) {
    list.items.clear();
    list.canvasSize = CanvasSize(screen);
    list.scaleFactor = CanvasScaleFactor(screen);

    // By sorting order, then in the order of Canvas::All: a stable order, sorted in place.
    auto& canvases = list.scratch.canvases;
    canvases.clear();
    for (Canvas* c : Canvas::All())
        if (&c->gameObject->GetScene() == &scene && c->IsActiveAndEnabled() &&
            !HasCanvasAbove(*c->gameObject))
            canvases.emplace_back(c, canvases.size());
    std::sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder != b.first->sortingOrder
                   ? a.first->sortingOrder < b.first->sortingOrder
                   : a.second < b.second;
    });

    const UiFrame root = UiFrame::ForCanvas(list.canvasSize);
    Builder builder(list);
    for (const auto& [canvas, place] : canvases)
        builder.Visit(*canvas->gameObject, nullptr, root, {{}, root.layout}, canvas->sortingOrder);
    builder.ApplyWidgetStates();
}

const UiDrawItem* FindRaycastTarget(const UiDrawList& list, Vec2 canvasPoint) {
    for (auto it = list.items.rbegin(); it != list.items.rend(); ++it)
        if (it->raycastTarget && it->hitRect.Contains(canvasPoint) &&
            it->clip.Contains(canvasPoint))
            return &*it;
    return nullptr;
}

}  // namespace engine
