#pragma once
// At creation, loads the scene that follows the active one in the build order.

#include "platform/core/component.h"

namespace SceneLoaders {

class LoadingNextScene : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace SceneLoaders
