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

// The object a guarded call runs for, watched: the call may destroy it.
class CallSubject {
public:
    CallSubject(const Object* who) : _watched(who), _given(who != nullptr) {}
    const Object* object() const { return _watched.object(); }
    // An object was named, whether or not it is still there.
    bool given() const { return _given; }

private:
    HandleBase _watched;
    bool _given;
};

namespace detail {
// Logs the exception being handled.
void ReportCallException(std::string_view what, const CallSubject& who);
}  // namespace detail

// Calls `call`; true when it returned normally. `who` may be null.
template <class F>
bool GuardedCall(std::string_view what, const CallSubject& who, F&& call) {
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        detail::ReportCallException(what, who);
        return false;
    }
}

}  // namespace engine
