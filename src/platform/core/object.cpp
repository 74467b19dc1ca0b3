/*
 * Gives each Object a serial number and a counted life block shared with its handles, which read
 * as empty once the destructor clears the target.
 */
#include "platform/core/object.h"

#include <unordered_set>

namespace engine {
namespace detail {
thread_local bool t_cloning = false;
constinit std::uint64_t s_destroyedObjects = 0;
}  // namespace detail

namespace {
std::uint64_t s_nextInstanceId = 1;
}

Object::Object() { Init(); }

// A copy is a separate object, so it gets its own block and number rather than the source's.
Object::Object(const Object&) { Init(); }

Object::~Object() {
    if (detail::s_callSubjects) detail::MarkCallSubjectsGone(this);
    _life->target = nullptr;
    ++detail::s_destroyedObjects;
    // Drops the object's own share, the 1 set in Init; remaining handles keep the block until the
    // last lets go.
    if (--_life->refs == 0) delete _life;
}

void Object::Init() {
    _life = new detail::LifeBlock{this, 1};
    _instanceId = s_nextInstanceId++;
}

}  // namespace engine
