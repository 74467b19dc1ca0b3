#pragma once
// Every call into user code (lifecycle hooks, trigger and click callbacks, tween callbacks,
// delayed calls, listeners) goes through GuardedCall: whatever the call throws is logged as one
// error line and swallowed, so that one faulty callback cannot stop the frame. The line reads
//
//     Exception in WHAT of WHO: MESSAGE
//
// with WHO the name of the object the call ran for (and that object's scene object as the line's
// context), or "Exception in WHAT: MESSAGE" for a call that runs for no object.

#include <string_view>
#include <utility>

#include "platform/core/object.h"

namespace engine {

// The object a guarded call runs for, while the call runs. The call may destroy it: the object's
// destruction marks every subject naming it, so nothing is read from it afterwards. Costs no
// allocation and touches nothing but the stack.
class CallSubject {
public:
    explicit CallSubject(const Object* who) noexcept : _who(who), _outer(detail::s_callSubjects) {
        detail::s_callSubjects = this;
    }
    ~CallSubject() { detail::s_callSubjects = _outer; }
    CallSubject(const CallSubject&) = delete;
    CallSubject& operator=(const CallSubject&) = delete;

    // Null once the object has gone.
    const Object* object() const { return _gone ? nullptr : _who; }
    // An object was named, whether or not it is still there.
    bool given() const { return _who != nullptr; }
    // Names the object of the next call, for a run of calls made under one subject (and one try
    // block), so that each call need not link and unlink a subject of its own.
    void Retarget(const Object* who) noexcept {
        _who = who;
        _gone = false;
    }

private:
    friend void detail::MarkCallSubjectsGone(const Object* object);
    const Object* _who;
    CallSubject* _outer;
    bool _gone = false;
};

namespace detail {
// Logs the exception being handled.
void ReportCallException(const char* what, const CallSubject& who);
}  // namespace detail

// Calls `call` for `who` (see CallSubject); true when it returned normally.
template <class F>
bool GuardedCall(const char* what, const CallSubject& who, F&& call) {
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        detail::ReportCallException(what, who);
        return false;
    }
}

// The same for a single call; `who` may be null.
template <class F>
bool GuardedCall(const char* what, const Object* who, F&& call) {
    const CallSubject subject(who);
    return GuardedCall(what, subject, std::forward<F>(call));
}

}  // namespace engine
