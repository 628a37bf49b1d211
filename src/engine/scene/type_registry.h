// Component types by name: how to make one, its fields (declared once), the methods that can be
// called by name (animation events, SendMessage, Invoke) and the routines that can be started by
// name (Component::StartRoutine(name)).
//
//   class Swimmer : public engine::Component {
//       TL_COMPONENT(Swimmer)
//   public:
//       float speed = 1;
//       void Splash();
//       engine::Routine Dive();
//       static void Reflect(engine::TypeBuilder<Swimmer>& t) {
//           t.Field("speed", &Swimmer::speed)
//               .Method("Splash", &Swimmer::Splash)
//               .Routine("Dive", &Swimmer::Dive);
//       }
//   };
//   TL_REGISTER_COMPONENT(Swimmer)   // in the .cpp, so templates can name it before first use
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/field_codec.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<Json(const Component&, const FieldSaveContext&)> save;
    std::function<bool(Component&, const Json&, FieldLoadContext&)> load;
};

class TypeInfo {
public:
    TypeInfo(std::string name, std::function<Component*(GameObject&)> add)
        : name_(std::move(name)), add_(std::move(add)) {}

    const std::string& Name() const { return name_; }
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    bool HasMethod(std::string_view name) const;
    // Calls the method registered under `name`; false when this type has none.
    bool Invoke(Component& component, std::string_view name) const;
    bool HasRoutine(std::string_view name) const;
    // A fresh, not yet started routine registered under `name`; empty when this type has none.
    Routine MakeRoutine(Component& component, std::string_view name) const;
    Component* AddTo(GameObject& object) const { return add_(object); }

    // The per-frame hooks the type overrides: the frame loop visits a component only in the
    // steps its type has (the others would do nothing), so a scene of mostly passive parts
    // costs little per frame. Types not made by TypeRegistry::Register are visited in every step.
    struct FrameSteps {
        bool fixedUpdate = true;
        bool update = true;
        bool lateUpdate = true;
    };
    const FrameSteps& Steps() const { return steps_; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    std::string name_;
    std::function<Component*(GameObject&)> add_;
    FrameSteps steps_;
    std::vector<FieldInfo> fields_;
    std::map<std::string, std::function<void(Component&)>, std::less<>> methods_;
    std::map<std::string, std::function<::engine::Routine(Component&)>, std::less<>> routines_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::TYPE;
        f.save = [member](const Component& c, const FieldSaveContext& ctx) {
            return FieldCodec<V>::Save(static_cast<const T&>(c).*member, ctx);
        };
        f.load = [member](Component& c, const Json& j, FieldLoadContext& ctx) {
            return FieldCodec<V>::Load(static_cast<T&>(c).*member, j, ctx);
        };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    template <class R>
    TypeBuilder& Method(std::string name, R (T::*method)()) {
        info_.methods_[std::move(name)] = [method](Component& c) {
            (static_cast<T&>(c).*method)();
        };
        return *this;
    }

    // A routine that can be started by name; each start makes a fresh one.
    TypeBuilder& Routine(std::string name, ::engine::Routine (T::*routine)()) {
        info_.routines_[std::move(name)] = [routine](Component& c) {
            return (static_cast<T&>(c).*routine)();
        };
        return *this;
    }

    // Inherits the fields, methods and routines of a registered base component.
    template <class B>
    TypeBuilder& Base() {
        const TypeInfo& base = B::StaticType();
        info_.fields_.insert(info_.fields_.begin(), base.fields_.begin(), base.fields_.end());
        for (const auto& [name, fn] : base.methods_) info_.methods_.emplace(name, fn);
        for (const auto& [name, fn] : base.routines_) info_.routines_.emplace(name, fn);
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T>
    const TypeInfo& Register(std::string name) {
        auto info = std::make_unique<TypeInfo>(
            name, [](GameObject& o) -> Component* { return o.AddComponent<T>(); });
        // `&T::Update` names Component's own when neither T nor a base between overrides it.
        using Hook = void (Component::*)();
        info->steps_ = {.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), Hook>,
                        .update = !std::is_same_v<decltype(&T::Update), Hook>,
                        .lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), Hook>};
        if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
            TypeBuilder<T> builder(*info);
            T::Reflect(builder);
        }
        return Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

private:
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

}  // namespace engine

// Declares the type hooks inside a component class (leaves the access at private).
#define TL_COMPONENT(T)                                                                        \
public:                                                                                        \
    using TypeRecordOwner [[maybe_unused]] = T;                                                \
    static const ::engine::TypeInfo& StaticType() {                                            \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Get().Register<T>(#T); \
        return info;                                                                           \
    }                                                                                          \
    const ::engine::TypeInfo& Type() const override { return StaticType(); }                   \
                                                                                               \
private:

// Registers the type at start-up so templates can name it; put it in the component's .cpp.
#define TL_REGISTER_COMPONENT(T) TL_REGISTER_COMPONENT_AS(T, TL_CONCAT(tl_registered_, __COUNTER__))
#define TL_CONCAT(a, b) TL_CONCAT_INNER(a, b)
#define TL_CONCAT_INNER(a, b) a##b
#define TL_REGISTER_COMPONENT_AS(T, var)                              \
    namespace {                                                       \
    [[maybe_unused]] const ::engine::TypeInfo& var = T::StaticType(); \
    }
