/*
 * Shows or hides whole screens through the CanvasGroup on their object, either one by one or as a
 * list in which at most one screen is to stay open.
 */
#include "managers/game/canvas_grup.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"

namespace UI {

void CanvasGrupItem::Awake() { FindGroup(); }

bool CanvasGrupItem::FindGroup() {
    // Searches again as long as the handle is empty, so a Toogle that comes before Awake still
    // finds the group.
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
    return static_cast<bool>(_canvasGroup);
}

void CanvasGrupItem::Toogle(bool opened) {
    if (!FindGroup()) {
        engine::Log::Error("CanvasGrupItem: no CanvasGroup on the object; the screen cannot open or close",
                           &gameObject());
        return;
    }
    _canvasGroup->SetAlpha(opened ? 1.0f : 0.0f);
    _canvasGroup->interactable = opened;
    _canvasGroup->blocksRaycasts = opened;
}

void CanvasGrupHelper::HideAll(const Items& items) {
    for (const auto& item : items)
        if (item) item->Toogle(false);
}

// toShow is only compared by address, never dereferenced, so null is allowed.
void CanvasGrupHelper::HideAllExceptOne(const Items& items, const CanvasGrupItem* toShow) {
    for (const auto& item : items)
        if (item) item->Toogle(item.get() == toShow && toShow != nullptr);
}

void CanvasGrupItem::RegisterKind(engine::level::Kinds& kinds) { kinds.Register<CanvasGrupItem>("CanvasGrupItem"); }

}  // namespace UI
