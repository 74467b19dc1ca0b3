#pragma once
// The level's save of which objects are switched on: the own active flag of every object of
// ObjectsToSave, in list order, in the file "/Save.json" of the persistent data folder, as
// {"SavedObjectStatus":[true,false,...]}.
//
// Loaded once, when the component is first active (before any object's first frame): each object
// that the saved list covers is switched on or off as saved; objects beyond its end keep their
// editor state. No file restores nothing. A file that cannot be read, is not JSON or is not of
// that shape is reported in one line naming it, kept aside as "Save.json.corrupt" and nothing is
// restored. Temporary files that saves killed before their rename left beside it are removed.
//
// Written whole and atomically (a temporary file renamed over the old one) on a pause, on quit,
// at each of the key-value store's save points (just before the store writes) and whenever a
// purchase completes, so that after a crash at any moment the stored prices and the switched
// objects agree. A write that would not change the file is skipped. A write that fails (a full
// disk, a read-only folder) is tried again at the next save point; a run of failures is one error
// line.
//
// Leaving the level for the next (GameManager::OnLevelLeave) clears the stored progress of every
// purchase panel of the loaded scenes, switched off ones included: a bought panel is switched off
// and stays so after a restart, so it may never have woken in this run. From then on the level is
// not saved again. The file stays until the store has recorded, in the save that advances the
// level, which level it belongs to ("SavedLevel"): a Saver that finds a file of a level other
// than the one played removes it and restores nothing, so a kill at any moment of the change
// brings back either the whole completed level or the next one as placed.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/level/kinds_fwd.h"

class Saver : public engine::Component {
public:
    struct SaveWrapper {
        std::vector<bool> SavedObjectStatus;
    };

    static constexpr const char* kFileName = "/Save.json";

    std::vector<engine::Handle<engine::GameObject>> ObjectsToSave;
    SaveWrapper SaveWrapperObj;

    Saver() = default;
    // A copy takes the editor list; it loads when it wakes.
    Saver(const Saver& other) : Component(other), ObjectsToSave(other.ObjectsToSave) {}

    void SaveList();
    // The same, counting the objects of `switchingOff` as off already (objects that a purchase
    // has just begun to shrink away).
    void SaveList(const std::vector<engine::Handle<engine::GameObject>>& switchingOff);
    void LoadList();
    // Clears the panels' stored progress; later saves do nothing.
    void ForgetLevel();

    // The save file of the running engine.
    static std::string SavePath();
    // The file's text for a list of flags: the JSON library's compact form.
    static std::string Serialize(const SaveWrapper& wrapper);
    // The same into `text`, replacing what it held (a kept buffer allocates nothing once large
    // enough).
    static void Serialize(const SaveWrapper& wrapper, std::string& text);

    static void RegisterKind(engine::level::Kinds& kinds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // True when the store records the file at `path` as another level's; the file is then removed.
    bool DropFileOfAnotherLevel(const std::string& path);

    // SavePath(), worked out once: the data folder is the engine's for its whole life.
    const std::string& Path();

    std::string _path;
    std::string _lastText;            // what the file holds, as last read or written
    std::string _text;                // the text of a save under way, kept for its storage
    bool _saveFailureLogged = false;  // a run of failed saves is one line, until a save works again
    bool _levelLeft = false;          // the level's progress is forgotten: nothing is saved any more
    engine::Subscription _savePoint;
    engine::Subscription _levelLeave;  // from creation to destruction, enabled or not
};
