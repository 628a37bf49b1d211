// UI per-frame costs: building the draw list, routing a tap, and one element's rect.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/world.h"

namespace {

using namespace engine;

// Stands in for the 3D world's components, which every canvas look-up has to pass over.
class UiBenchProp : public Component {
    TL_COMPONENT(UiBenchProp)
public:
};

GameObject* Element(World& world, GameObject* parent, const std::string& name, float x, float y) {
    GameObject* o = world.scene.CreateObject(name, &parent->transform);
    auto* rect = o->AddComponent<RectLayout>();
    rect->anchoredPosition = {x, y};
    rect->sizeDelta = {160, 90};
    return o;
}

// The game's shape: 14 full-screen screens of 12 rows (panel, icon, button with a label), of
// which `activeScreens` are shown (the game shows two to four at a time).
struct UiScene {
    explicit UiScene(int worldObjects, int activeScreens = 14) {
        world.screen = {1080, 1920};
        GameObject* canvas = world.scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int s = 0; s < 14; ++s) {
            GameObject* screen = Element(world, canvas, "Screen" + std::to_string(s), 0, 0);
            screen->AddComponent<CanvasGroup>();
            auto* rect = screen->GetComponent<RectLayout>();
            rect->anchorMin = {0, 0};
            rect->anchorMax = {1, 1};
            rect->sizeDelta = {0, 0};
            for (int r = 0; r < 12; ++r) {
                GameObject* row = Element(world, screen, "Row", 0, r * 100.0f - 600.0f);
                row->AddComponent<Image>();
                Element(world, row, "Icon", -300, 0)->AddComponent<Image>();
                GameObject* button = Element(world, row, "Button", 200, 0);
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                Element(world, button, "Label", 0, 0)->AddComponent<Text>()->text = "Play";
                if (s < activeScreens) last = button;  // the topmost shown button
            }
            if (s >= activeScreens) screen->SetActive(false);
        }
        for (int i = 0; i < worldObjects; ++i)
            world.scene.CreateObject("Prop")->AddComponent<UiBenchProp>();
    }
    World world;
    GameObject* last = nullptr;
};

// Args: world objects, active screens.
void BM_BuildDrawList(benchmark::State& state) {
    UiScene ui(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    UiDrawList list;  // reused, as the renderer does
    for (auto _ : state) {
        BuildDrawList(ui.world.scene, ui.world.screen, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_BuildDrawList)
    ->Args({0, 14})
    ->Args({5000, 14})
    ->Args({5000, 3})
    ->Unit(benchmark::kMicrosecond);

// A frame with a tap on the topmost button: one hit test and the click.
void BM_RouteTap(benchmark::State& state) {
    UiScene ui(static_cast<int>(state.range(0)), 3);
    int clicks = 0;
    ui.last->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    const Vec2 at =
        CanvasToViewport(ui.last->GetComponent<RectLayout>()->Rect().Center(), ui.world.screen);
    for (auto _ : state) {
        ui.world.input.QueuePointerDown(at);
        ui.world.input.QueuePointerUp(at);
        ui.world.input.BeginFrame();
        ui.world.ui.Route(ui.world.input, ui.world.screen, ui.world.scene);
    }
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("a tap missed");
}
BENCHMARK(BM_RouteTap)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Game code asking where one nested element is (walks up to the canvas each time).
void BM_RectOfNestedElement(benchmark::State& state) {
    UiScene ui(0);
    const RectLayout* label = ui.last->transform.GetChild(0)->Owner().GetComponent<RectLayout>();
    for (auto _ : state) benchmark::DoNotOptimize(label->Rect(ui.world.screen));
}
BENCHMARK(BM_RectOfNestedElement);

}  // namespace

TL_REGISTER_COMPONENT(UiBenchProp)
