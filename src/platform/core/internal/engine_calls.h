#pragma once
// Internal to the engine's source files: how the engine calls hooks, callbacks and services.

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/guarded_call.h"

namespace engine {

template <class F>
void Engine::Guard(const char* what, const Object* who, F&& f) {
    ++_hookDepth;  // a scene load asked for in here waits instead of tearing down the caller
    GuardedCall(what, who, std::forward<F>(f));
    --_hookDepth;
}

template <class F>
void Engine::ForEachService(const char* what, F&& f) {
    for (std::size_t i = 0; i < _serviceOrder.size(); ++i) {
        EngineService* s = _serviceOrder[i];
        Guard(what, nullptr, [&] { f(*s); });
    }
}

}  // namespace engine
