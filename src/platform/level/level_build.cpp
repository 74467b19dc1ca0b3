/*
 * Turns a parsed Level into game objects, either under a temporary template for Check() or in the
 * active scene when a registered level loads. Both ways run the same Builder, so a check exercises
 * the recipes, parents and references that the real load will use. The Builder trusts Parse() to
 * have refused unknown kinds and fields and wrongly typed values, and looks them up without
 * testing for null. LevelScenes owns the registered levels by build index, rebuilds them on each
 * load and then triggers the navigation mesh.
 */
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/level/level.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"

namespace engine::level {
namespace {

// Makes a level's objects in file order, then sets every field once all of them exist, so that
// references may point forwards. Without `holder` the objects go to the active scene, which must
// be building; with it they are made under it (a template, for a check: nothing wakes).
class Builder {
public:
    Builder(Engine& engine, const Level& level, Transform* holder)
        : _engine(engine), _kinds(Kinds::Of(engine)), _level(level), _holder(holder) {}

    // The first problem; the objects made so far are left to the caller (roots()).
    std::optional<LevelError> Run() {
        // Updated in the argument of each call below, before the call can throw, so the handler
        // can name the object at fault.
        const PlacedObject* current = nullptr;
        try {
            for (const PlacedObject& placed : _level.objects())
                if (auto error = Place(*(current = &placed))) return error;
            // _placed[i] belongs to objects()[i], because Place() either appends exactly one
            // object or ends the run.
            for (std::size_t i = 0; i < _level.objects().size(); ++i)
                if (auto error = SetFields(*(current = &_level.objects()[i]), *_placed[i])) return error;
        } catch (const std::exception& e) {
            return Fail(*current, {}, std::string("the kind's template failed: ") + e.what());
        }
        return std::nullopt;
    }
    const std::vector<GameObject*>& placed() const { return _placed; }
    // The objects placed without a parent in the level.
    std::vector<GameObject*> roots() const {
        std::vector<GameObject*> out;
        // Counts over _placed, which is shorter than the level's list when the run stopped early.
        // Objects with a parent are skipped since they hang below one of these roots.
        for (std::size_t i = 0; i < _placed.size(); ++i)
            if (!_level.objects()[i].parent) out.push_back(_placed[i]);
        return out;
    }

private:
    // Line and column keep their default of 0, which marks a problem that is not a syntax error.
    LevelError Fail(const PlacedObject& placed, std::string field, std::string message) const {
        return {_level.origin(), placed.name, std::move(field), std::move(message)};
    }

    // The object a name or path names: the first part is a placed object, each further part a
    // child of the one before. Null with the reason in `why`.
    GameObject* Resolve(std::string_view path, std::string& why) const {
        const std::size_t slash = path.find('/');
        // Without a slash the count is npos, so the whole path is the first part.
        const std::string first(path.substr(0, slash));
        auto it = _byName.find(first);
        if (it == _byName.end()) {
            // The "placed after" case arises only while placing; by the time fields are set, every
            // object is in _byName.
            why = _level.Find(first) ? "\"" + first + "\" is placed after this object; place parents first"
                                     : "there is no object \"" + first + "\" in this file";
            return nullptr;
        }
        GameObject* go = it->second;
        // Both indices sit on slashes. For "Farm/Barn/Door", from is 4 and next is 9, so the part
        // is the 4 characters "Barn"; then from is 9 and next is npos, which takes the rest,
        // "Door", and ends the loop.
        for (std::size_t from = slash; from != std::string_view::npos;) {
            const std::size_t next = path.find('/', from + 1);
            const std::string_view part =
                path.substr(from + 1, next == std::string_view::npos ? next : next - from - 1);
            GameObject* child = nullptr;
            // Only direct children are searched, and the first with the name wins. They may come
            // from a recipe or be objects placed earlier in the file.
            for (Transform* t : go->transform().children())
                if (t->gameObject().name == part) {
                    child = &t->gameObject();
                    break;
                }
            if (!child) {
                why = "\"" + go->name + "\" has no child \"" + std::string(part) + "\"";
                return nullptr;
            }
            go = child;
            from = next;
        }
        return go;
    }

    // Creates one object, runs its kind's recipe, then lays the file's settings over the result.
    // Field values wait for SetFields().
    std::optional<LevelError> Place(const PlacedObject& placed) {
        Transform* parent = _holder;
        if (placed.parent) {
            std::string why;
            GameObject* p = Resolve(*placed.parent, why);
            if (!p) return Fail(placed, "parent", why);
            parent = &p->transform();
        }
        GameObject& go = _engine.CreateObject(placed.name, parent);
        // Recorded before the recipe runs, so that an object whose recipe throws is still found by
        // roots() and can be removed.
        _placed.push_back(&go);
        _byName.emplace(placed.name, &go);
        _kinds.FindTemplate(placed.kind)->build(_engine, go);
        // The recipe may have renamed its root, and Resolve() matches children by this name.
        go.name = placed.name;
        // Applied after the recipe so that the file wins; a setting the file leaves out keeps what
        // the recipe chose.
        if (placed.tag) go.tag = *placed.tag;
        if (placed.position) go.transform().SetLocalPosition(*placed.position);
        if (placed.rotation) go.transform().SetLocalEulerAngles(*placed.rotation);
        if (placed.scale) go.transform().SetLocalScale(*placed.scale);
        if (placed.active) go.SetActive(*placed.active);
        for (const ComponentOverride& c : placed.components) {
            const ComponentKindInfo* info = _kinds.FindComponent(c.kind);
            // A component the recipe already made is reused, so an override adds a second one to
            // no object.
            if (info->find(go)) continue;
            if (!info->add)
                return Fail(placed, c.kind,
                            "a " + placed.kind + " has no " + c.kind + ", and a " + c.kind + " cannot be added");
            // Added in this pass rather than in SetFields(), because a reference from another
            // object may require this component and is checked against the finished set.
            info->add(go);
        }
        return std::nullopt;
    }

    // Every reference in a value, with the field type it must fit.
    std::optional<std::string> CheckReferences(const FieldType& type, const Json& value) const {
        using Tag = FieldType::Tag;
        // Each level of nesting puts its place in front of the message, as in "item 2: target:
        // refers to a missing object: ...".
        if (type.tag == Tag::List) {
            for (std::size_t i = 0; i < value.size(); ++i)
                if (auto e = CheckReferences(*type.element, value[i])) return "item " + std::to_string(i) + ": " + *e;
            return std::nullopt;
        }
        if (type.tag == Tag::Record) {
            for (const RecordMember& m : *type.members)
                if (value.contains(m.name))
                    if (auto e = CheckReferences(m.type, value.at(m.name))) return m.name + ": " + *e;
            return std::nullopt;
        }
        // Null is accepted as a reference to nothing. Other field types hold no reference and
        // pass.
        if ((type.tag != Tag::Object && type.tag != Tag::Component) || value.is_null()) return std::nullopt;
        std::string why;
        GameObject* target = Resolve(value.get<std::string>(), why);
        if (!target) return "refers to a missing object: " + why;
        if (type.tag == Tag::Component && !type.accepts(*target)) {
            const ComponentKindInfo* kind = _kinds.ComponentOfType(type.target);
            return "refers to \"" + value.get<std::string>() + "\", which has no " +
                   (kind ? kind->name : std::string("component of the right kind"));
        }
        return std::nullopt;
    }

    std::optional<LevelError> SetFields(const PlacedObject& placed, GameObject& go) const {
        // Drops the reason, since CheckReferences() has already reported any path that does not
        // resolve.
        const Resolver resolve = [this](std::string_view path) {
            std::string why;
            return Resolve(path, why);
        };
        for (const ComponentOverride& c : placed.components) {
            const ComponentKindInfo* info = _kinds.FindComponent(c.kind);
            // Found for every override, because Place() fails the run when a component is neither
            // present nor addable.
            Component* component = info->find(go);
            for (const auto& [fieldName, value] : c.fields.items()) {
                const FieldInfo* field = info->Field(fieldName);
                // Must come before apply(), which returns nothing and so could not report a bad
                // reference.
                if (auto e = CheckReferences(field->type, value)) return Fail(placed, c.kind + "." + fieldName, *e);
                field->apply(*component, value, resolve);
            }
        }
        return std::nullopt;
    }

    Engine& _engine;
    Kinds& _kinds;
    const Level& _level;
    // Null when building into the active scene.
    Transform* _holder;
    std::vector<GameObject*> _placed;
    std::unordered_map<std::string, GameObject*> _byName;
};

}  // namespace

std::optional<LevelError> Check(Engine& engine, const Level& level) {
    // Everything placed without a parent goes under this holder, so destroying it removes the
    // whole trial level, also after a failed run. Run() turns standard exceptions into errors, so
    // they don't skip that step.
    GameObject& holder = engine.CreateTemplate("[LevelCheck " + level.name() + "]");
    std::optional<LevelError> error = Builder(engine, level, &holder.transform()).Run();
    engine.DestroyImmediate(holder);
    return error;
}

int LevelScenes::Register(Level level) {
    auto stored = std::make_unique<Level>(std::move(level));
    // Points at the heap object, which stays put when the unique_ptr moves into the map; the
    // scene's callback uses it on every load.
    const Level* ref = stored.get();
    const int index = _engine.RegisterScene(ref->name(), [this, ref](Engine&, Scene&) { Build(*ref); });
    _levels.emplace(index, std::move(stored));
    return index;
}

// Goes from name to build index to level, so a scene registered by other code gives null.
const Level* LevelScenes::Find(std::string_view sceneName) const {
    const std::optional<int> index = _engine.BuildIndexOf(sceneName);
    if (!index) return nullptr;
    auto it = _levels.find(*index);
    return it == _levels.end() ? nullptr : it->second.get();
}

void LevelScenes::Build(const Level& level) {
    Builder builder(_engine, level, nullptr);
    if (auto error = builder.Run()) {
        // Checked when registered, so only a template that builds differently now gets here.
        Log::Error("Level " + error->What() + "; the scene stays empty");
        // Removes what was placed before the failure, so that no half-built level remains.
        for (GameObject* root : builder.roots()) _engine.DestroyImmediate(*root);
    }
}

void LevelScenes::OnSceneLoaded(Scene& scene) {
    // Scenes that were not registered through Register() are ignored here.
    if (!_levels.count(scene.buildIndex())) return;
    if (_engine.FindObjectOfType<NavMeshSurface>()) _engine.Service<Navigation>().Build();
}

}  // namespace engine::level
