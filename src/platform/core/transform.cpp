/*
 * Keeps each transform's world values as caches over its local ones. A write stores local values
 * and marks flags down the subtree; a read climbs through the parents only as far as their caches
 * are stale, then clears its own flag. Reparenting also moves the transform between the child,
 * root and template lists, and tells the engine once the links and placement are settled.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

const std::string& Transform::Name() const { return _gameObject->name; }

namespace {

// The inverse of an affine matrix (a linear part and a translation), by the 3x3 inverse of the
// linear part: no general 4x4 inverse. A singular linear part (a scale of 0) maps everything to
// the origin's image, as a flattened object would.
Matrix4x4 InverseAffine(const Matrix4x4& m) {
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    // Cofactors of the first row, used for the determinant and again as the first column of the
    // inverse.
    const float A = e * i - f * h, B = f * g - d * i, C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Matrix4x4 out;
    if (det == 0 || !std::isfinite(det)) {
        for (float& v : out.m) v = 0;
        out.m[15] = 1;
        return out;
    }
    const float inv = 1.0f / det;
    out(0, 0) = A * inv;
    out(0, 1) = (c * h - b * i) * inv;
    out(0, 2) = (b * f - c * e) * inv;
    out(1, 0) = B * inv;
    out(1, 1) = (a * i - c * g) * inv;
    out(1, 2) = (c * d - a * f) * inv;
    out(2, 0) = C * inv;
    out(2, 1) = (b * g - a * h) * inv;
    out(2, 2) = (a * e - b * d) * inv;
    const Vector3 t = m.GetPosition();
    // The inverse translation is the inverted linear part applied to -t. With scale 2 and t.x = 4
    // it is -2, so world x 10 maps to 5 - 2 = 3, and 3 * 2 + 4 gives 10 back.
    for (int r = 0; r < 3; ++r) out(r, 3) = -(out(r, 0) * t.x + out(r, 1) * t.y + out(r, 2) * t.z);
    return out;
}

}  // namespace

void Transform::MarkSubtree(std::uint8_t flags) {
    // One missing flag is enough to walk on: after ClearMoved, a transform whose matrix is still
    // stale gets kMoved again.
    if ((_dirty & flags) == flags) return;  // the subtree has them already
    _dirty |= flags;
    if (_hasChildren)
        for (Transform* c : _children) c->MarkSubtree(flags);
}

void Transform::RemoveChild(Transform& child) {
    // Keeps the order of the remaining children, since a sibling index is a place in this list.
    // The child's _parent is left for the caller to change.
    _children.erase(std::remove(_children.begin(), _children.end(), &child), _children.end());
    _hasChildren = !_children.empty();
}

// Needs a parent; SetRotation handles the root case itself.
void Transform::SetRotationBelowParent(Quaternion world) {
    SetLocalRotation(Quaternion::Inverse(_parent->rotation()) * world);
}

void Transform::RefreshRotation() const {
    if (!(_dirty & kRotation)) return;
    if (_parent) {
        // The parent's cached fields are read directly below, so they must be brought up to date
        // first.
        _parent->RefreshRotation();
        _rotation = (_parent->_rotation * _localRotation).normalized();
        _lossyScale = Vector3::Scale(_parent->_lossyScale, _localScale);
    } else {
        _rotation = _localRotation;
        _lossyScale = _localScale;
    }
    _dirty &= ~kRotation;
}

void Transform::RefreshPosition() const {
    if (!(_dirty & kPosition)) return;
    // Through the parent's matrix, which is exact also under a skew that rotated non-uniform
    // parents make.
    _position = _parent ? _parent->localToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
    _dirty &= ~kPosition;
}

void Transform::RefreshMatrix() const {
    if (!(_dirty & kMatrix)) return;
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _localToWorld = _parent ? _parent->localToWorldMatrix() * local : local;
    // kMoved stays set, so reading the matrix does not hide a move from the reader of moved().
    _dirty &= ~kMatrix;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    RefreshMatrix();
    return _localToWorld;
}

// Inverted anew on each call; to convert many points, fetch the matrix once.
Matrix4x4 Transform::worldToLocalMatrix() const { return InverseAffine(localToWorldMatrix()); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint3x4(world); }

Vector3 Transform::position() const {
    RefreshPosition();
    return _position;
}

Quaternion Transform::rotation() const {
    RefreshRotation();
    return _rotation;
}

Vector3 Transform::lossyScale() const {
    RefreshRotation();
    return _lossyScale;
}

void Transform::SetPosition(Vector3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    // The world position is the one written: a read needs nothing recomputed.
    MarkDirty(kMatrix, kPosition | kMatrix);
    _position = world;
    // An earlier parent move may have left this flag set, and the next read would then recompute
    // the value just written.
    _dirty &= ~kPosition;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    // Rotation goes first because it marks the children with all flags, so the marking done by
    // SetPosition stops at the direct children instead of walking the subtree twice.
    SetRotation(r);
    SetPosition(p);
}

void Transform::Translate(Vector3 delta, Space space) {
    // A Self delta is rotated but not scaled: (0, 0, 1) moves one world unit whatever the object's
    // scale.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // A target closer than 1e-6 units gives no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

// A template without a parent is listed in the scene's _templates, not here, so SetParent treats
// that case apart.
std::vector<Transform*>& Transform::Siblings() { return _parent ? _parent->_children : _gameObject->_scene->_roots; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Starts at the new parent itself, so parenting an object to itself is refused as well.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) {
            Log::Error("Cannot parent an object under itself or its own child", _gameObject);
            return;
        }
    GameObject& go = *_gameObject;
    if (go._destroying || (parent && parent->_gameObject->_destroying)) {
        // The objects being destroyed are freed together; moving one in or out would leave a
        // list pointing at freed memory.
        Log::Error("Cannot change the parent of " + go.name + " while it or its new parent is being destroyed", &go);
        return;
    }
    // Read before any link changes, while the stale caches can still be derived through the old
    // parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    if (_parent) {
        _parent->RemoveChild(*this);
    } else if (!go._isTemplate) {
        // Siblings() depends on _parent and the object's scene, so this must run before either is
        // changed.
        auto& from = Siblings();
        from.erase(std::remove(from.begin(), from.end(), this), from.end());
    } else {
        auto& from = go._scene->_templates;
        from.erase(std::remove(from.begin(), from.end(), this), from.end());
    }
    _parent = parent;
    Scene* scene = parent ? parent->_gameObject->_scene : go._scene;
    if (parent)
        parent->AddChild(*this);
    else if (go._isTemplate)
        scene->_templates.push_back(this);
    else
        scene->_roots.push_back(this);
    go.engine().Adopt(go, *scene);

    MarkDirty(kAll, kAll);  // re-derived against the new parent
    if (worldPositionStays) {
        // The local fields are written directly and marked once below, rather than walking the
        // subtree in each setter.
        _localRotation = parent ? (Quaternion::Inverse(parent->rotation()) * worldRot).normalized() : worldRot;
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 becomes 3; under 0 it stays 6 instead of turning
        // infinite.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        MarkDirty(kAll, kAll);
    }
    go.engine().TellParentChanged(go);
    go.engine().RefreshActive(go);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// Takes the first child matching each part and never backtracks to a later one of the same name.
// "Arm/Hand" looks for "Arm" here, then "Hand" under it. An empty path gives null, and a trailing
// '/' is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->_children)
            if (c->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->Siblings();
    // A transform missing from the list yields the list's size.
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = Siblings();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal: among 4 siblings the list now holds 3, so 3 is the last place,
    // and the huge index from SetAsLastSibling lands there.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::DetachChildren() {
    // Walks a copy, because SetParent removes each child from _children.
    auto children = _children;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
