/*
 * Logs what a guarded call threw, without reading an object that was destroyed meanwhile.
 */
#include "platform/core/guarded_call.h"

#include <exception>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace detail {

constinit CallSubject* s_callSubjects = nullptr;

void MarkCallSubjectsGone(const Object* object) {
    // Calls nest and several may name the same object, so the walk goes on past the first match.
    for (CallSubject* s = s_callSubjects; s; s = s->_outer)
        if (s->_who == object) s->_gone = true;
}

void ReportCallException(const char* what, const CallSubject& who) {
    std::string message;
    try {
        // Rethrows the exception being handled to learn its type; outside a catch block this would
        // end the program.
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    const Object* object = who.object();
    const GameObject* context = nullptr;
    if (const auto* go = dynamic_cast<const GameObject*>(object))
        context = go;
    else if (const auto* component = dynamic_cast<const Component*>(object))
        context = &component->gameObject();
    else if (const auto* transform = dynamic_cast<const Transform*>(object))
        context = &transform->gameObject();
    std::string line = "Exception in ";
    line += what;
    // Null while given() is true means the object went during the call, so its name is gone too.
    if (object)
        line += " of " + object->Name();
    else if (who.given())
        line += " of an object destroyed by the call";
    line += ": " + message;
    Log::Error(line, context);
}

}  // namespace detail
}  // namespace engine
