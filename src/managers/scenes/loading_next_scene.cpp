/*
 * Finds the next scene by adding one to the active build index.
 */
#include "managers/scenes/loading_next_scene.h"

#include "platform/core/engine.h"

namespace SceneLoaders {

void LoadingNextScene::Awake() { engine().LoadScene(engine().activeScene().buildIndex() + 1); }

}  // namespace SceneLoaders
