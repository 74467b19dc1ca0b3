#pragma once
// The rule of the persistent singletons (GameManager, AudioManager): the first instance stays for
// the whole run, across scene loads; a later one (the first scene loaded again) goes before any of
// its object starts.

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace Managers {

// Call from the component's creation hook. True when `self` is (now) the instance; otherwise its
// whole object has been switched off and is destroyed at the end of the frame.
template <class T>
bool KeepFirstInstance(engine::Handle<T>& instance, T& self) {
    if (instance && instance.get() != &self) {
        self.gameObject().SetActive(false);
        self.engine().Destroy(self.gameObject());
        return false;
    }
    instance = &self;
    self.engine().DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace Managers
