/*
 * Passes changes to an object's active flag or a component's enabled flag on to the engine, and
 * answers a component's lookups through the object it sits on.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name_)
    : name(std::move(name_)), _engine(&engine), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _engine->RefreshActive(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    return _engine->AttachComponent(*this, std::move(component));
}

Transform& Component::transform() const { return _gameObject->transform(); }

Engine& Component::engine() const { return _gameObject->engine(); }

const std::string& Component::Name() const { return _gameObject->name; }

bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // A component not yet on an object just keeps the flag; the lookups above have no such check
    // and need an object.
    if (_gameObject) _gameObject->engine().SyncComponent(*this);
}

}  // namespace engine
