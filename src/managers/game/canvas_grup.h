#pragma once
// Screen groups that open and close as a whole through the canvas group on their object. A
// closed group is transparent, not interactable and lets touches through, so its controls
// cannot be pressed; the group's objects stay active either way.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"
#include "platform/ui/canvas.h"

namespace UI {

class CanvasGrupItem : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // Opened: opacity 1, interactable, catching touches. Closed: opacity 0, neither.
    void Toogle(bool opened);
    engine::CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }

protected:
    // Looked up at creation rather than at first activity, so that a screen switch made from
    // another component's first activity finds it.
    void Awake() override;

private:
    bool FindGroup();
    engine::Handle<engine::CanvasGroup> _canvasGroup;
};

class CanvasGrupHelper {
public:
    using Items = std::vector<engine::Handle<CanvasGrupItem>>;

    // Closes every item.
    static void HideAll(const Items& items);
    // In list order opens the item that is toShow and closes every other; with toShow empty or
    // not in the list, every item is closed. Empty entries are skipped.
    static void HideAllExceptOne(const Items& items, const CanvasGrupItem* toShow);
};

}  // namespace UI
