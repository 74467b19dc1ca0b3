#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Transform;

class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    // Place in the list of registered scenes; -1 for the start-up scene and for the scene of
    // objects kept across loads.
    int buildIndex() const { return _buildIndex; }
    // Root objects in creation order.
    const std::vector<Transform*>& roots() const { return _roots; }
    bool isLoading() const { return _building; }

private:
    friend class Engine;
    friend class Transform;
    friend class GameObject;

    std::string _name;
    int _buildIndex;
    std::vector<Transform*> _roots;
    std::vector<Transform*> _templates;
    bool _building = false;  // objects made while the builder runs wake up when it is done
};

// Makes a scene's objects; runs each time the scene is loaded.
using SceneBuilder = std::function<void(Engine&, Scene&)>;

// Progress of a scene load spread over several frames.
class AsyncOperation {
public:
    // 0 to 0.9 while loading, 1 when done.
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // Another load was asked for before this one finished and replaced it: its scene never
    // loads, and it is never done.
    bool isCancelled() const { return _cancelled; }

private:
    friend class Engine;
    float _progress = 0;
    bool _done = false;
    bool _cancelled = false;
    int _sceneIndex = -1;
};

}  // namespace engine
