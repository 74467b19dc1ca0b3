#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, with
// the world values derived on demand and cached until something above them changes. The world
// position, the world rotation and scale, and the matrix each have their own dirty flag, so that
// moving an object leaves its rotation alone, and a position read after a write (or the position
// of a root object) needs no matrix at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}

    GameObject& gameObject() const { return *_gameObject; }
    const std::string& Name() const override;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    // Inline with SetLocalRotation and the local setters, so that a step loop's value reaches the
    // fields without a trip through the stack.
    void SetRotation(Quaternion world) {
        if (_parent)
            SetRotationBelowParent(world);
        else
            SetLocalRotation(world);
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // World scale, ignoring the skew that rotated non-uniform parents would add.
    Vector3 lossyScale() const;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        MarkDirty(kPosition | kMatrix, kPosition | kMatrix);
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.normalized();
        // The object's own position does not depend on its rotation; its children's does.
        MarkDirty(kRotation | kMatrix, kAll);
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        MarkDirty(kRotation | kMatrix, kAll);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const { return localToWorldMatrix().MultiplyVector(local); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return _parent; }
    // With worldPositionStays the object keeps its world placement; otherwise it keeps its local
    // values, which now read relative to the new parent. A null parent moves it to the scene root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const { return *_children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return _children; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void DetachChildren();

    // Whether the world placement may have changed since the last ClearMoved: a position,
    // rotation or scale written here or on a parent, or a new parent. It has one reader, the
    // physics world, which keeps each collider's world shape until its transform has moved.
    bool moved() const { return (_dirty & kMoved) != 0; }
    void ClearMoved() const { _dirty &= ~kMoved; }
    // Asks for the cache line that moved() and the setters read, ahead of a loop's turn.
    void PrefetchMoved() const { __builtin_prefetch(&_parent); }

private:
    friend class GameObject;
    friend class Engine;

    enum Dirty : std::uint8_t {
        kPosition = 1,  // _position
        kRotation = 2,  // _rotation and _lossyScale
        kMatrix = 4,    // _localToWorld
        kAll = 7,
        // Set with every kMatrix, cleared only by ClearMoved. A marking walk stops at a transform
        // that has kMatrix already; its descendants have kMatrix too, set (with kMoved) after
        // their matrix was last read, so a reader that reads the matrix before it clears kMoved
        // misses no move.
        kMoved = 8,
    };
    // Sets `own` on this transform and `below` on every descendant, kMoved on all of them. A
    // flag set on a transform is set on all its descendants too, so the walk stops where the
    // flags are already there.
    void MarkDirty(std::uint8_t own, std::uint8_t below) {
        _dirty |= own | kMoved;
        if (_hasChildren)
            for (Transform* c : _children) c->MarkSubtree(below | kMoved);
    }
    void MarkSubtree(std::uint8_t flags);
    void SetRotationBelowParent(Quaternion world);
    void RefreshPosition() const;
    void RefreshRotation() const;
    void RefreshMatrix() const;
    std::vector<Transform*>& Siblings();

    // Keeps _hasChildren, which the setters read instead of the list.
    void AddChild(Transform& child) {
        _children.push_back(&child);
        _hasChildren = true;
    }
    void RemoveChild(Transform& child);

    GameObject* _gameObject;
    std::vector<Transform*> _children;
    // What the setters and the reads of a root's world values touch, on one cache line of its
    // own: a step loop that writes many transforms loads one line of each.
    alignas(64) Transform* _parent = nullptr;
    Quaternion _localRotation;
    Vector3 _localPosition;
    mutable Vector3 _position;
    Vector3 _localScale = Vector3::one();
    mutable std::uint8_t _dirty = kAll | kMoved;
    bool _hasChildren = false;  // _children is not empty
    mutable Quaternion _rotation;
    mutable Vector3 _lossyScale = Vector3::one();
    mutable Matrix4x4 _localToWorld;
};

}  // namespace engine
