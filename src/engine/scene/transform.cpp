/*
 * Stores local placements and derives world ones on demand: a local setter writes its value and
 * marks the subtree dirty, and a world getter recomputes up the parent chain before it answers.
 * World setters convert into the parent's space and then go through the local setters. The
 * hierarchy is a two-way link, parent_ and the parent's children_, so both ends have to change
 * together.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"

namespace engine {

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    // The products and inverses taken from this rotation expect a unit quaternion.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

// A dirty transform always has dirty descendants, so marking can stop at the first one.
void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent is refreshed first, so cleaning a transform cleans its whole chain. That
        // keeps a clean transform from having a dirty ancestor, which the early stop in MarkDirty
        // relies on.
        parent_->UpdateWorld();
        worldScale_ = parent_->worldScale_ * localScale_;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // The parent's scale applies first, then its rotation, then its position: under an
        // unrotated parent at x = 10 with scale 2, local x = 1 lands at 12.
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
    } else {
        worldScale_ = localScale_;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return worldPosition_;
}

Quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vec3 Transform::LossyScale() const {
    UpdateWorld();
    return worldScale_;
}

namespace {
Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
    Vec3 out;
    // An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the placement.
    for (int i = 0; i < 3; ++i) out[i] = s[i] != 0.0f ? v[i] / s[i] : 0.0f;
    return out;
}
}  // namespace

void Transform::SetPosition(const Vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    parent_->UpdateWorld();
    // Undoes UpdateWorld's steps in reverse: for the parent at x = 10 with scale 2, world x = 12
    // gives 2 here and local x = 1 after the division.
    const Vec3 rel = glm::inverse(parent_->worldRotation_) * (p - parent_->worldPosition_);
    SetLocalPosition(SafeDivide(rel, parent_->worldScale_));
}

void Transform::SetRotation(const Quat& q) {
    if (!parent_) {
        SetLocalRotation(q);
        return;
    }
    SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    UpdateWorld();
    return SafeDivide(glm::inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}

Mat4 Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    Mat4 m = glm::translate(Mat4(1.0f), worldPosition_) * glm::mat4_cast(worldRotation_);
    return glm::scale(m, worldScale_);
}

// Only unlinks: the cached world values and the dirty flag stay as they were, so the caller marks
// the transform dirty.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    // Taken before Detach, while the getters still go through the old parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    const bool wasRoot = parent_ == nullptr;
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    dirty_ = false;  // force MarkDirty to reach the children
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        if (parent_) {
            // World scale is a per-axis product, so a world scale of 6 under a parent of 2 becomes
            // a local 3.
            SetLocalScale(SafeDivide(scale, parent_->LossyScale()));
        } else {
            SetLocalScale(scale);
        }
    }
    // Called last, so the owner sees the new links and placement.
    owner_.OnParentChanged(wasRoot);
}

int Transform::SiblingIndex() const {
    if (!parent_) return owner_.RootIndex();
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal: of four siblings three remain, so 3 is the highest index and
    // means the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty names are skipped, so "/a//b" equals "a/b"; an empty path gives this transform
        // itself.
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            // The first child of that name is taken, with no return to a later namesake if the
            // rest of the path fails.
            if (child->owner_.Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
