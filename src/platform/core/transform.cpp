#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

const std::string& Transform::Name() const { return _gameObject->name; }

void Transform::MarkDirty() {
    if (_dirty) return;  // the subtree is dirty already
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::Refresh() const {
    if (!_dirty) return;
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _parent->Refresh();
        _localToWorld = _parent->_localToWorld * local;
        _worldRotation = (_parent->_worldRotation * _localRotation).normalized();
        _lossyScale = Vector3::Scale(_parent->_lossyScale, _localScale);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _dirty = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    Refresh();
    return _localToWorld;
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

Quaternion Transform::rotation() const {
    Refresh();
    return _worldRotation;
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return _lossyScale;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetRotation(r);
    SetPosition(p);
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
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
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

std::vector<Transform*>& Transform::Siblings() { return _parent ? _parent->_children : _gameObject->_scene->_roots; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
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
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    if (!go._isTemplate || _parent) {
        auto& from = Siblings();
        from.erase(std::remove(from.begin(), from.end(), this), from.end());
    } else {
        auto& from = go._scene->_templates;
        from.erase(std::remove(from.begin(), from.end(), this), from.end());
    }
    _parent = parent;
    Scene* scene = parent ? parent->_gameObject->_scene : go._scene;
    if (parent)
        parent->_children.push_back(this);
    else if (go._isTemplate)
        scene->_templates.push_back(this);
    else
        scene->_roots.push_back(this);
    go.engine().Adopt(go, *scene);

    _dirty = false;  // re-derive below against the new parent
    MarkDirty();
    if (worldPositionStays) {
        _localRotation = parent ? (Quaternion::Inverse(parent->rotation()) * worldRot).normalized() : worldRot;
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _dirty = false;
        MarkDirty();
    }
    go.engine().TellParentChanged(go);
    go.engine().RefreshActive(go);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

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

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->Siblings();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = Siblings();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::DetachChildren() {
    auto children = _children;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
