// JSON form of the small plain structs that render components keep in lists (mesh shapes,
// bursts, curve keys): an object of named members, each through its own FieldCodec.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/field_codec.h"

namespace engine {

template <class S>
class StructFields {
public:
    template <class V>
    StructFields& Add(std::string name, V S::*member) {
        members_.push_back({std::move(name),
                            [member](const S& s, const FieldSaveContext& ctx) {
                                return FieldCodec<V>::Save(s.*member, ctx);
                            },
                            [member](S& s, const Json& j, FieldLoadContext& ctx) {
                                return FieldCodec<V>::Load(s.*member, j, ctx);
                            }});
        return *this;
    }
    // Checked after every member loaded; returns an error message or "".
    StructFields& Check(std::function<std::string(const S&)> check) {
        check_ = std::move(check);
        return *this;
    }

    Json Save(const S& s, const FieldSaveContext& ctx) const {
        Json out = Json::object();
        for (const Member& m : members_) out[m.name] = m.save(s, ctx);
        return out;
    }

    // Members left out keep their defaults; an unknown member is a fault. Faults name the member.
    bool Load(S& s, const Json& j, FieldLoadContext& ctx) const {
        if (!j.is_object()) return ctx.Error("expected an object"), false;
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            const Member* found = nullptr;
            for (const Member& m : members_)
                if (m.name == key) found = &m;
            if (!found) {
                ctx.Error(key + ": unknown member");
                ok = false;
                continue;
            }
            Prefixed inner(ctx, key + ": ");
            ok = found->load(s, value, inner) && ok;
        }
        if (ok && check_) {
            if (std::string message = check_(s); !message.empty()) {
                ctx.Error(message);
                ok = false;
            }
        }
        return ok;
    }

private:
    struct Member {
        std::string name;
        std::function<Json(const S&, const FieldSaveContext&)> save;
        std::function<bool(S&, const Json&, FieldLoadContext&)> load;
    };
    class Prefixed : public FieldLoadContext {
    public:
        Prefixed(FieldLoadContext& inner, std::string prefix)
            : inner_(inner), prefix_(std::move(prefix)) {}
        void ResolveObjectLater(std::string path,
                                std::function<void(GameObject*)> assign) override {
            inner_.ResolveObjectLater(std::move(path), std::move(assign));
        }
        void Error(const std::string& message) override { inner_.Error(prefix_ + message); }

    private:
        FieldLoadContext& inner_;
        std::string prefix_;
    };

    std::vector<Member> members_;
    std::function<std::string(const S&)> check_;
};

}  // namespace engine
