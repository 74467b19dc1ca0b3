#pragma once
// Levels as data: a level file lists the objects of one scene, each placed from an object kind
// (a template) with its own name, placement and field overrides. See levels/README.md for the
// format.
//
// A level is read in two steps, and only a level that passes both is ever built into a scene:
// Parse() checks the text against the registered kinds (syntax, kinds, members, fields, value
// types and ranges, duplicate names); Check() then makes the whole level once as inert template
// objects, resolves its parents and references and sets every field, and removes it again.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/level/kinds.h"

namespace engine::level {

// A level file's text and where it came from.
struct LevelSource {
    std::string name;    // the scene's name
    std::string origin;  // shown in messages: the file's path, or "levels/NAME.json" for built-in levels
    std::string text;
};

// One message naming the file, the object and the field; line and column for syntax errors.
struct LevelError {
    std::string file;
    std::string object;  // empty for problems of the file as a whole
    std::string field;   // empty for problems of the object as a whole
    std::string message;
    int line = 0;  // 1-based; 0 when not a syntax error
    int column = 0;

    std::string What() const;
};

struct ComponentOverride {
    std::string kind;
    Json fields;  // field name to value, in file order; checked against the kind
};

struct PlacedObject {
    std::string kind;
    std::string name;
    std::optional<std::string> parent;  // name or path of an object placed earlier
    std::optional<Vector3> position;    // local to the parent
    std::optional<Vector3> rotation;    // local Euler angles, degrees; "yaw" sets y alone
    std::optional<Vector3> scale;
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::vector<ComponentOverride> components;
};

class Level {
public:
    const std::string& name() const { return _name; }
    const std::string& origin() const { return _origin; }
    const std::vector<PlacedObject>& objects() const { return _objects; }
    const PlacedObject* Find(std::string_view objectName) const;

    // The value written in the file for a field, or empty.
    std::optional<Json> FieldValue(std::string_view object, std::string_view component, std::string_view field) const;
    // Sets a field as if the file said so, checked the same way; the object must carry or add the
    // component in the file already. Returns the problem when refused.
    std::optional<LevelError> SetField(const Kinds& kinds, std::string_view object, std::string_view component,
                                       std::string_view field, Json value);

private:
    friend std::optional<LevelError> ParseInto(const Kinds&, const LevelSource&, const std::set<std::string>*, Level&);
    std::string _name;
    std::string _origin;
    std::vector<PlacedObject> _objects;
    std::set<std::string> _sceneNames;  // known when parsed; empty set: not checked
    bool _checkScenes = false;
};

struct LevelResult {
    std::optional<Level> level;
    std::optional<LevelError> error;
};

// Reads and checks a level's text. `sceneNames`, when given, are the scenes that fields of
// scene names may name.
LevelResult Parse(const Kinds& kinds, const LevelSource& source, const std::set<std::string>* sceneNames = nullptr);
// Makes the level once as inert template objects to check its parents, references and component
// overrides, then removes them again.
std::optional<LevelError> Check(Engine& engine, const Level& level);
// Parse, then Check.
LevelResult Load(Engine& engine, const LevelSource& source, const std::set<std::string>* sceneNames = nullptr);
struct SourceResult {
    std::optional<LevelSource> source;
    std::optional<LevelError> error;
};
// The text of a level file on disk, the scene named after the file (without ".json").
SourceResult ReadSource(const std::string& path);

// The level files registered as scenes. Each scene builds from its level on every load; once it
// has woken, a level with walkable ground (NavMeshSurface) has its navigation mesh built.
class LevelScenes final : public EngineService {
public:
    explicit LevelScenes(Engine& engine) : _engine(engine) {}
    static LevelScenes& Of(Engine& engine) { return engine.Service<LevelScenes>(); }

    // Registers a checked level under the next build index and returns that index.
    int Register(Level level);
    // The level of a registered scene (the first of that name), or null.
    const Level* Find(std::string_view sceneName) const;

    void OnSceneLoaded(Scene& scene) override;

private:
    void Build(const Level& level);

    Engine& _engine;
    std::map<int, std::unique_ptr<Level>> _levels;  // by build index
};

}  // namespace engine::level
