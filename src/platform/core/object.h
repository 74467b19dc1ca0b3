#pragma once
// Base of everything the engine owns (scene objects and components) and the handles through
// which game code refers to them. A handle reads as empty once its target has been destroyed.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Object;
class HandleBase;
class CallSubject;

namespace detail {
// The guarded calls running now, innermost first (guarded_call.h). Main thread only, as the
// engine is.
extern constinit CallSubject* s_callSubjects;
void MarkCallSubjectsGone(const Object* object);

// Shared between an object and every handle to it; outlives the object while handles exist.
// Main thread only, so the count is not atomic.
struct LifeBlock {
    Object* target = nullptr;
    std::uint32_t refs = 0;
};

// Objects destroyed so far in this process, never reset: while it reads the same, every object
// seen alive is still alive (the tween engine's step loop checks its targets only when it moves).
extern constinit std::uint64_t s_destroyedObjects;

void RegisterClonedHandle(HandleBase* handle);
void ForgetClonedHandle(HandleBase* handle);
extern thread_local bool t_cloning;
}  // namespace detail

class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Serial number, unique for the life of the process.
    std::uint64_t GetInstanceID() const { return _instanceId; }
    virtual const std::string& Name() const = 0;

private:
    friend class HandleBase;
    void Init();
    detail::LifeBlock* _life = nullptr;
    std::uint64_t _instanceId = 0;
};

// Untyped part of a handle: the reference count and the clone remapping.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(const Object* target) : _life(target ? target->_life : nullptr) { Acquire(); }
    // noexcept: its one allocation (noting the handle while a clone is made) failing ends the
    // program. Callables that capture handles then move without throwing and keep their captures
    // in place (inplace_function.h).
    HandleBase(const HandleBase& o) noexcept : _life(o._life) {
        Acquire();
        if (detail::t_cloning) detail::RegisterClonedHandle(this);
    }
    HandleBase(HandleBase&& o) noexcept : _life(o._life) {
        o._life = nullptr;
        if (detail::t_cloning) detail::RegisterClonedHandle(this);
    }
    HandleBase& operator=(const HandleBase& o) {
        if (this != &o) {
            Release();
            _life = o._life;
            Acquire();
        }
        return *this;
    }
    HandleBase& operator=(HandleBase&& o) noexcept {
        if (this != &o) {
            Release();
            _life = o._life;
            o._life = nullptr;
        }
        return *this;
    }
    ~HandleBase() {
        if (detail::t_cloning) detail::ForgetClonedHandle(this);
        Release();
    }

    Object* object() const { return _life ? _life->target : nullptr; }
    explicit operator bool() const { return object() != nullptr; }
    // Handles compare by target; all handles to destroyed objects equal each other and the empty handle.
    friend bool operator==(const HandleBase& a, const HandleBase& b) { return a.object() == b.object(); }

    // Points this handle at another object (used when a clone's references are remapped).
    void Retarget(const Object* target) {
        Release();
        _life = target ? target->_life : nullptr;
        Acquire();
    }

private:
    void Acquire() {
        if (_life) ++_life->refs;
    }
    void Release() {
        if (_life && --_life->refs == 0) delete _life;
        _life = nullptr;
    }
    detail::LifeBlock* _life = nullptr;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* target) : HandleBase(target) {}
    Handle(const T& target) : HandleBase(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : HandleBase(static_cast<const T*>(other.get())) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const {
        T* t = get();
        assert(t && "dereferenced an empty handle");
        return t;
    }
    T& operator*() const { return *operator->(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
};

template <class T>
Handle<T> MakeHandle(T* target) {
    return Handle<T>(target);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    std::size_t operator()(const engine::Handle<T>& h) const noexcept { return std::hash<const void*>()(h.get()); }
};
