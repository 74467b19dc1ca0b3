#include "platform/core/engine_scoped.h"

namespace engine {
namespace {

// Constant-initialised, so the list works for holders constructed before any other static.
constinit ResetWithEngine* s_first = nullptr;
constinit ResetWithEngine* s_last = nullptr;

}  // namespace

ResetWithEngine::ResetWithEngine() noexcept : _previous(s_last) {
    if (s_last)
        s_last->_next = this;
    else
        s_first = this;
    s_last = this;
}

ResetWithEngine::~ResetWithEngine() {
    (_previous ? _previous->_next : s_first) = _next;
    (_next ? _next->_previous : s_last) = _previous;
}

void ResetWithEngine::ResetAll() {
    // A reset may list new objects (they land at the end and are reset in this pass too).
    for (ResetWithEngine* at = s_first; at; at = at->_next) at->ResetForEngine();
}

}  // namespace engine
