/*
 * Creates, activates, copies and destroys game objects and their components. An object's active
 * state is worked out from its own flags and its parent's stored state, and SyncComponent turns
 * that state into Awake, OnEnable and OnDisable calls. Loops that run hooks hold handles, because
 * a hook may destroy objects that are still ahead in the list. Copies are built suspended, have
 * their handles redirected and their place set, and then wake in one go. Destroy queues its target
 * for FlushDestroyed, while DestroyNow does the actual teardown.
 */
#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/internal/engine_calls.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Handles copied while a clone is being made, so that they can be remapped afterwards.
thread_local std::unordered_set<HandleBase*>* t_clonedHandles = nullptr;

}  // namespace

namespace detail {
// Does nothing unless a clone is being made on this thread: the set pointer is thread-local and
// null the rest of the time.
void RegisterClonedHandle(HandleBase* h) {
    if (t_clonedHandles) t_clonedHandles->insert(h);
}
// The set holds raw addresses that InstantiateMapped later writes through, so a handle that goes
// away during cloning has to be taken out first.
void ForgetClonedHandle(HandleBase* h) {
    if (t_clonedHandles) t_clonedHandles->erase(h);
}
}  // namespace detail

// --- Activation ----------------------------------------------------------------------------

void Engine::SyncComponent(Component& c) {
    // Brings the component's live state in line with its flags and calls the hooks the change
    // needs; when nothing has changed, no hook runs.
    GameObject& go = *c._gameObject;
    // While the object is inactive only OnDisable can run, so a component's Awake waits for the
    // first sync that finds its object active.
    if (!go._activeInHierarchy || c._destroying) {
        if (c._live) {
            c._live = false;
            Unregister(c);
            Guard("OnDisable", &c, [&] { c.OnDisable(); });
        }
        return;
    }
    if (!c._awoken) {
        // Set before the call, so that a sync set off from inside Awake does not run Awake again.
        // A component that is switched off still gets its Awake, because _enabled is first read
        // below.
        c._awoken = true;
        const Handle<Component> self(&c);
        Guard("Awake", &c, [&] { c.Awake(); });
        if (!self || c._destroying) return;  // Awake destroyed the component or its object
    }
    // Read afresh after Awake, which may have switched the component or its object off.
    const bool want = c._enabled && go._activeInHierarchy && !c._destroying;
    if (want && !c._live) {
        c._live = true;
        Register(c);
        // A component switched off and on again before its first Start is queued twice; RunStarts
        // skips the second entry because _started is set by then.
        if (!c._started) _startQueue.emplace_back(&c);
        Guard("OnEnable", &c, [&] { c.OnEnable(); });
    } else if (!want && c._live) {
        c._live = false;
        Unregister(c);
        Guard("OnDisable", &c, [&] { c.OnDisable(); });
    }
}

bool Engine::ComputeActive(const GameObject& go) const {
    // A child relies on its parent's stored state rather than on the whole chain above it, so
    // parents must be brought up to date before their children. A root stays inactive while its
    // scene is being built.
    if (go._isTemplate || go._destroying || !go._activeSelf || go._suspended) return false;
    if (Transform* p = go._transform._parent) return p->_gameObject->_activeInHierarchy;
    return go._scene && !go._scene->_building;
}

void Engine::MarkActive(GameObject& go, std::vector<Handle<GameObject>>& changed) {
    const bool active = ComputeActive(go);
    // Descendants see this object only through its stored state, so when that stands the walk can
    // stop here.
    if (active == go._activeInHierarchy) return;
    go._activeInHierarchy = active;
    changed.emplace_back(&go);
    for (Transform* t : go._transform._children) MarkActive(*t->_gameObject, changed);
}

void Engine::SyncComponents(GameObject& go) {
    // Hooks may add, remove or destroy components, or the object itself, while this runs: walk
    // handles, then take in the components added meanwhile.
    const Handle<GameObject> self(&go);
    const auto lease = _syncedComponents.Borrow();
    std::vector<Handle<Component>>& synced = *lease;
    // Entries before this index are done. With two components the first pass syncs 0 and 1; if a
    // hook adds a third, the next pass syncs index 2 alone, and the one after finds nothing new
    // and returns.
    std::size_t from = 0;
    for (;;) {
        for (const auto& c : go._components)
            if (std::find(synced.begin(), synced.end(), c.get()) == synced.end()) synced.emplace_back(c.get());
        if (from == synced.size()) return;
        for (; from < synced.size(); ++from) {
            // The hook that just ran may have freed the object, so this is checked before each
            // component and again before go._components is read.
            if (!self) return;
            if (Component* c = synced[from].get()) SyncComponent(*c);
        }
        if (!self) return;
    }
}

void Engine::RefreshActive(GameObject& go) {
    if (go._transform._children.empty()) {
        // With no children there is no subtree to settle first, so the hooks can run straight
        // after the state changes.
        const bool active = ComputeActive(go);
        if (active == go._activeInHierarchy) return;
        go._activeInHierarchy = active;
        SyncComponents(go);
        return;
    }
    // The whole subtree takes its new state first, so that hooks see a consistent world; then
    // the hooks run, parents before children. Each sync re-reads the object's current state.
    const auto lease = _changedObjects.Borrow();
    std::vector<Handle<GameObject>>& changed = *lease;
    MarkActive(go, changed);
    for (auto& h : changed)
        if (GameObject* o = h.get()) SyncComponents(*o);
}

// --- Objects -------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, Scene& scene, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    // The slot the object is about to take; DestroyNow uses it to remove the object without a
    // search.
    go._storeIndex = _objects.size();
    _objects.push_back(std::move(owned));
    go._scene = &scene;
    if (parent) {
        go._transform._parent = parent;
        parent->AddChild(go._transform);
        // The parent's scene wins over the argument, so a child of a kept object is kept too,
        // whichever scene was passed.
        go._scene = parent->_gameObject->_scene;
    } else {
        scene._roots.push_back(&go._transform);
    }
    return go;
}

void Engine::Adopt(GameObject& go, Scene& scene) {
    // Stopping here relies on a tree sharing one scene: if this object is already in it, so is
    // everything below.
    if (go._scene == &scene) return;
    go._scene = &scene;
    for (Transform* c : go._transform._children) Adopt(*c->_gameObject, scene);
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    // DestroyNow lists the subtree once, up front. A child added after that would not be on the
    // list and would be left pointing at a freed parent.
    if (parent && parent->_gameObject->_destroying) {
        Log::Warning("Cannot create " + name + " under " + parent->_gameObject->name +
                         " while that is being destroyed; it is made at the scene root",
                     parent->_gameObject);
        parent = nullptr;
    }
    GameObject& go = NewObject(std::move(name), *_activeScene, parent);
    // Handed down from parent to child, so that everything created under a template counts as
    // template too.
    if (parent && parent->_gameObject->_isTemplate) go._isTemplate = true;
    RefreshActive(go);
    return go;
}

GameObject& Engine::CreateTemplate(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    go._storeIndex = _objects.size();
    _objects.push_back(std::move(owned));
    // Kept across scene loads: copies are made from it long after the scene that made it.
    go._scene = _keptScene.get();
    go._isTemplate = true;
    // Listed apart from the scene's roots, so Find does not come across it; DestroyNow picks this
    // same list for a template root. ComputeActive answers false for it, so its components do not
    // wake.
    _keptScene->_templates.push_back(&go._transform);
    return go;
}

Component& Engine::AttachComponent(GameObject& go, std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = &go;
    go._components.push_back(std::move(component));
    // The services hear of the component before its Awake runs.
    TellComponentsChanged(go, c);
    if (go._activeInHierarchy) SyncComponent(c);
    return c;
}

void Engine::TellComponentsChanged(GameObject& go, const Component& c) {
    for (EngineService* s : _serviceOrder) s->OnComponentsChanged(go, c);
}

void Engine::TellParentChanged(GameObject& go) {
    for (EngineService* s : _serviceOrder) s->OnParentChanged(go);
}

GameObject& Engine::CloneTree(const GameObject& original, Scene& scene, Transform* parent,
                              std::unordered_map<const Object*, Object*>& remap) {
    GameObject& copy = NewObject(original.name, scene, parent);
    copy._suspended = parent == nullptr;  // the root holds the whole copy back until it is complete
    copy.tag = original.tag;
    copy._activeSelf = original._activeSelf;
    copy._transform._localPosition = original._transform._localPosition;
    copy._transform._localRotation = original._transform._localRotation;
    copy._transform._localScale = original._transform._localScale;
    // The object and its transform are separate targets for handles, so each gets its own entry.
    remap[&original] = &copy;
    remap[&original._transform] = &copy._transform;
    for (const auto& c : original._components) {
        if (c->_destroying) continue;
        if (!c->_cloner) {
            Log::Error("A component of " + original.name + " cannot be copied; the clone goes without it", &original);
            continue;
        }
        std::unique_ptr<Component> cc(c->_cloner(*c));
        cc->_gameObject = &copy;
        cc->_cloner = c->_cloner;  // so that a copy can be copied in turn
        // InstantiateComponent also uses this entry, to find the copy of the component it was
        // given.
        remap[c.get()] = cc.get();
        copy._components.push_back(std::move(cc));
    }
    for (Transform* child : original._transform._children)
        CloneTree(*child->_gameObject, scene, &copy._transform, remap);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    std::unordered_map<const Object*, Object*> remap;
    return InstantiateMapped(original, parent, worldPositionStays, remap);
}

Component& Engine::InstantiateComponent(const Component& component, Transform* parent,
                                        const std::optional<Placement>& placement) {
    // CloneTree leaves such a component out, so the lookup in remap at the end would find no entry
    // for it.
    if (!component._cloner || component._destroying)  // refuse before anything is made or woken
        throw std::logic_error("A component of " + component.gameObject().name + " cannot be copied");
    std::unordered_map<const Object*, Object*> remap;
    InstantiateMapped(component.gameObject(), parent, false, remap, placement);
    return static_cast<Component&>(*remap.at(&component));
}

GameObject& Engine::InstantiateMapped(const GameObject& original, Transform* parent, bool worldPositionStays,
                                      std::unordered_map<const Object*, Object*>& remap,
                                      const std::optional<Placement>& placement) {
    std::unordered_set<HandleBase*> copied;
    // A copy constructor may itself instantiate something, so the outer clone's set and flag are
    // saved here and put back once this copy is made.
    auto* outer = t_clonedHandles;
    const bool outerCloning = detail::t_cloning;
    t_clonedHandles = &copied;
    detail::t_cloning = true;
    GameObject* copy = nullptr;
    try {
        // Built at the scene root even when a parent is given, since that parent may lie inside
        // the original, whose children are being walked.
        copy = &CloneTree(original, *_activeScene, nullptr, remap);
    } catch (...) {
        // The pointer refers to a local set, so it must be put back before the exception leaves; a
        // later handle copy would otherwise write into a set that is gone.
        t_clonedHandles = outer;
        detail::t_cloning = outerCloning;
        // A copy constructor threw: the part made so far never woke; take it out again.
        if (auto it = remap.find(&original); it != remap.end()) DestroyNow(static_cast<GameObject&>(*it->second));
        throw;
    }
    t_clonedHandles = outer;
    detail::t_cloning = outerCloning;
    // A handle to something inside the original moves to its counterpart in the copy; one to
    // anything outside has no entry in remap and keeps its target.
    for (HandleBase* h : copied)
        if (auto it = remap.find(h->object()); it != remap.end()) h->Retarget(it->second);

    // Place: a copy of a child keeps the original's world placement at the root.
    if (original._transform._parent && !parent) {
        // CloneTree copied values relative to a parent the copy does not have. With a parent at x
        // = 10 and a child at local x = 2, neither rotated nor scaled, the copy belongs at 12, not
        // 2.
        copy->_transform._localPosition = original._transform.position();
        copy->_transform._localRotation = original._transform.rotation();
        copy->_transform._localScale = original._transform.lossyScale();
    }
    if (parent) copy->_transform.SetParent(parent, worldPositionStays);
    // Applied after SetParent, so that an explicit placement has the last word.
    if (placement) copy->_transform.SetPositionAndRotation(placement->position, placement->rotation);
    // Lifted only now, so that Awake and OnEnable find handles, parent and placement settled.
    copy->_suspended = false;
    RefreshActive(*copy);
    return *copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    std::unordered_map<const Object*, Object*> remap;
    return InstantiateMapped(original, parent, false, remap, Placement{position, rotation});
}

void Engine::Destroy(GameObject& go) {
    // A repeated request stops here, so the object is queued once. It stays alive and active until
    // the queue is flushed.
    if (go._destroyRequested) return;
    go._destroyRequested = true;
    _destroyObjects.emplace_back(&go);
}

void Engine::Destroy(Component& c) {
    if (c._destroyRequested) return;
    c._destroyRequested = true;
    // Queued as a handle, because the owning object may be destroyed first and take the component
    // with it.
    _destroyComponents.emplace_back(&c);
}

// Skips the queue: unless teardown is already under way, the hooks run and the memory is freed
// before the call returns, so the reference must not be used afterwards.
void Engine::DestroyImmediate(GameObject& go) { DestroyNow(go); }
void Engine::DestroyImmediate(Component& c) { DestroyNow(c); }

void Engine::FlushDestroyed() {
    // Hooks run by the teardown may ask for more destruction. Each queue is swapped out before it
    // is walked, so new requests land in the emptied queue and are handled by another turn of this
    // loop.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        {
            const auto lease = _syncedComponents.Borrow();
            lease->swap(_destroyComponents);
            for (auto& h : *lease)
                if (Component* c = h.get()) DestroyNow(*c);
        }
        const auto lease = _changedObjects.Borrow();
        lease->swap(_destroyObjects);
        for (auto& h : *lease)
            if (GameObject* go = h.get()) DestroyNow(*go);
    }
}

void Engine::DestroyNow(Component& c) {
    if (c._destroying) return;
    // Sends SyncComponent down its switch-off path, and stops hooks from enabling the component
    // again or entering this method for it a second time.
    c._destroying = true;
    SyncComponent(c);  // OnDisable when it was live
    if (c._awoken) Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
    Unregister(c);
    auto& list = c._gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    // Told before the erase, which frees the component.
    TellComponentsChanged(*c._gameObject, c);
    list.erase(it);
}

void Engine::DestroyNow(GameObject& root) {
    if (root._destroying) return;
    // The whole subtree, parents before children.
    std::vector<Handle<GameObject>> tree;
    // Children are pushed in reverse so that they pop in order. A root with children A and B,
    // where A has a child A1, is listed as root, A, A1, B, and freed at the end as B, A1, A, root.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->_destroying = true;
        tree.emplace_back(go);
        for (auto it = go->_transform._children.rbegin(); it != go->_transform._children.rend(); ++it)
            stack.push_back((*it)->_gameObject);
    }
    // OnDisable for everything that was live, then OnDestroy for everything that woke up.
    RefreshActive(root);
    // Marks every component as going and switches off those still live after RefreshActive. The
    // loop goes by index because a hook may add components and so move the list's storage.
    for (auto& h : tree)
        if (GameObject* go = h.get())
            for (std::size_t i = 0; i < go->_components.size(); ++i) {
                Component& c = *go->_components[i];
                c._destroying = true;
                if (c._live) SyncComponent(c);
            }
    // A pass of its own, so that nothing in the tree is freed by this call until the OnDestroy
    // hooks have run.
    for (auto& h : tree)
        if (GameObject* go = h.get())
            for (std::size_t i = 0; i < go->_components.size(); ++i) {
                Component& c = *go->_components[i];
                if (c._awoken) Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
                Unregister(c);
            }
    // Detach the root from its parent, or from its scene's list.
    Transform& rt = root._transform;
    if (rt._parent) {
        rt._parent->RemoveChild(rt);
    } else {
        auto& siblings = root._isTemplate ? root._scene->_templates : root._scene->_roots;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &rt), siblings.end());
    }
    // Free children first; each object leaves the store by swapping with the last one.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = it->get();
        if (!go) continue;
        // The children in the tree were freed in earlier turns, so these pointers must not be
        // followed any more.
        go->_transform._children.clear();
        go->_transform._hasChildren = false;
        std::size_t idx = go->_storeIndex;
        // In a store of six, removing index 2 moves the object from slot 5 into slot 2 and
        // rewrites its index to 2 before the last slot is dropped. Other indices stay valid.
        std::swap(_objects[idx], _objects.back());
        _objects[idx]->_storeIndex = idx;
        _objects.pop_back();
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Works on whole trees: asking for a child keeps its root and everything under it.
    GameObject& root = object._transform.root()._gameObject[0];
    if (root._isTemplate || root._scene == _keptScene.get()) return;
    // Looked up through root._scene, so this has to come before Adopt changes that pointer.
    auto& roots = root._scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &root._transform), roots.end());
    _keptScene->_roots.push_back(&root._transform);
    Adopt(root, *_keptScene);
}

namespace {
// Depth first, parents before children; inactive subtrees are skipped.
GameObject* FindActive(const std::vector<Transform*>& level, std::string_view name) {
    for (Transform* t : level) {
        GameObject& go = t->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (go.name == name) return &go;
        // A match deep under an earlier sibling is found before a later sibling of the same name.
        if (GameObject* found = FindActive(t->children(), name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const {
    // The active scene is searched first, so its object wins over a kept one of the same name.
    for (const Scene* scene : {_activeScene.get(), _keptScene.get()})
        if (GameObject* found = FindActive(scene->_roots, name)) return found;
    return nullptr;
}

}  // namespace engine
