#pragma once
// Components attach to scene objects and receive the engine's lifecycle hooks. A component
// overrides only the hooks it needs; the engine stops calling a per-frame hook that a component
// leaves at its default after the first call.

#include <cstdint>
#include <string>

#include "platform/core/object.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    // A copy (made by cloning) takes the enabled flag and nothing of the original's place in the
    // world; the engine attaches it to the clone's object.
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& Name() const override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and past its creation hook.
    bool isActiveAndEnabled() const { return _live; }
    // Destruction has been asked for; the component goes at the end of the frame.
    bool IsBeingDestroyed() const { return _destroyRequested; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

protected:
    // Lifecycle hooks, in the order the engine calls them. Awake runs once, the first time the
    // object is active in the hierarchy (even with the component disabled); OnEnable and
    // OnDisable on every change of isActiveAndEnabled; Start once before the first Update;
    // OnDestroy once when a component that had its Awake is destroyed (after OnDisable).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Left at their defaults, these run once: each marks itself and leaves the engine's list.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    friend struct ComponentAccess;

    static constexpr std::uint8_t kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4;  // 1 << hook kind
    using Cloner = Component* (*)(const Component&);

    void DropDefaultHook(int kind);

    GameObject* _gameObject = nullptr;
    Cloner _cloner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;
    bool _started = false;
    bool _destroyRequested = false;
    bool _destroying = false;
    std::uint8_t _defaultHooks = 0;             // per-frame hooks found to be left at their defaults
    std::int32_t _hookIndex[3] = {-1, -1, -1};  // place in the engine's per-frame lists
};

}  // namespace engine
