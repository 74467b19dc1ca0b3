/*
 * Hides an arrow through its renderers alone, since deactivating its object would hand it back to
 * the pool.
 */
#include "tutorial/arrow.h"

#include "platform/core/game_object.h"
#include "platform/level/kinds.h"
#include "platform/rendering/renderer.h"

void Arrow::SetShown(bool shown) {
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true))
        renderer->SetEnabled(shown);
}

void Arrow::RegisterKind(engine::level::Kinds& kinds) { kinds.Register<Arrow>("Arrow"); }
