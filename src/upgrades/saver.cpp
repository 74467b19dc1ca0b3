/*
 * Keeps the active flags of a list of objects in one JSON file and applies them again on waking.
 * Awake loads before it subscribes to the level-leave event; from then on save points, pause, quit
 * and completed purchases all end in SaveList, which collects the flags, turns them into text and
 * replaces the file when that text differs from _lastText. The store's record of the saved level
 * decides whether a file found at load may be used. Once _levelLeft is set, SaveList returns at
 * once.
 */
#include "upgrades/saver.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "foundation/helpers/helper_functions.h"
#include "managers/game/game_manager.h"
#include "managers/stores/player_level_store.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/level/kinds.h"
#include "upgrades/purchase_panel_ui.h"

namespace {

constexpr const char* kStatusMember = "SavedObjectStatus";

// The flags of a save file's text; throws std::runtime_error naming what is wrong.
std::vector<bool> Parse(const std::string& text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Rethrown with a prefix so that LoadList's one error line says which stage failed; the
        // checks below throw the same type.
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    // A member of any other name refuses the whole file: {"SavedObjectStatus":[true],"x":1} yields
    // no flags, not a partial list.
    for (const auto& [member, value] : doc.items())
        if (member != kStatusMember) throw std::runtime_error("unknown member \"" + member + "\"");
    const auto it = doc.find(kStatusMember);
    if (it == doc.end()) throw std::runtime_error(std::string("no \"") + kStatusMember + "\"");
    if (!it->is_array()) throw std::runtime_error(std::string("\"") + kStatusMember + "\" is not an array");
    std::vector<bool> flags;
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_boolean())
            throw std::runtime_error("entry " + std::to_string(i) + " of \"" + kStatusMember +
                                     "\" is not true or false");
        flags.push_back((*it)[i].get<bool>());
    }
    return flags;
}

// Picks the first free name, so that a file set aside earlier is not overwritten: with ".corrupt"
// and ".corrupt1" present the result ends in ".corrupt2".
std::string AsideName(const std::string& path) {
    std::string aside = path + ".corrupt";
    for (int n = 1; engine::Files::Exists(aside); ++n) aside = path + ".corrupt" + std::to_string(n);
    return aside;
}

}  // namespace

std::string Saver::SavePath() { return engine::Files::PersistentDataPath() + kFileName; }

std::string Saver::Serialize(const SaveWrapper& wrapper) {
    std::string text;
    Serialize(wrapper, text);
    return text;
}

// Flags true and false give {"SavedObjectStatus":[true,false]}, and no flags give an empty array,
// which Parse accepts too. SaveList compares this text with the file's byte for byte, so a change
// of spacing here makes the next save rewrite an existing file.
void Saver::Serialize(const SaveWrapper& wrapper, std::string& text) {
    text.assign("{\"").append(kStatusMember).append("\":[");
    for (std::size_t i = 0; i < wrapper.SavedObjectStatus.size(); ++i) {
        if (i > 0) text += ',';
        text += wrapper.SavedObjectStatus[i] ? "true" : "false";
    }
    text += "]}";
}

const std::string& Saver::Path() {
    if (_path.empty()) _path = SavePath();
    return _path;
}

void Saver::Awake() {
    LoadList();
    // The callback holds a handle and tests it, so an event that comes after the Saver is gone
    // does nothing.
    _levelLeave = Managers::GameManager::OnLevelLeave.Subscribe([self = engine::Handle<Saver>(this)] {
        if (self) self->ForgetLevel();
    });
}

void Saver::ForgetLevel() {
    _levelLeft = true;
    for (PurchasePanelUI* panel : engine().FindObjectsOfType<PurchasePanelUI>(true)) panel->ForgetProgress();
}

bool Saver::DropFileOfAnotherLevel(const std::string& path) {
    using Players::Stores::PlayerLevelStore;
    const int owner = PlayerLevelStore::GetSavedLevel();
    const int level = PlayerLevelStore::GetCurrentLevel();
    if (owner == level) return false;
    engine::KeyValueStore& store = engine().store();
    // With no file there is nothing to remove, and the record that describes it can go as well.
    if (!engine::Files::Exists(path)) {
        store.DeleteKey(PlayerLevelStore::SavedLevelKey);
    } else if (engine::Files::Delete(path)) {
        engine::Log::Info("Save file " + path + " of level " + std::to_string(owner) + " removed; level " +
                              std::to_string(level) + " starts as placed",
                          &gameObject());
        store.DeleteKey(PlayerLevelStore::SavedLevelKey);
    } else {
        // The record stays until this level writes its own file, so that the file is never taken
        // for this level's.
        engine::Log::Error("Save file " + path + " belongs to level " + std::to_string(owner) +
                               " and could not be removed; level " + std::to_string(level) + " starts as placed",
                           &gameObject());
    }
    // True also when the removal failed: LoadList must stop in each of these cases, or it would
    // apply another level's flags to this level's objects.
    return true;
}

void Saver::OnEnable() {
    _savePoint = engine().AddSavePointListener([self = engine::Handle<Saver>(this)] {
        if (self) self->SaveList();
    });
}

// Ends the subscription made by OnEnable, so save points pass a disabled Saver by until it is
// enabled again.
void Saver::OnDisable() { _savePoint.Reset(); }

void Saver::OnApplicationPause(bool paused) {
    if (paused) SaveList();
}

void Saver::OnApplicationQuit() { SaveList(); }

void Saver::LoadList() {
    const std::string& path = Path();
    engine::Files::RemoveStaleTemporaries(path);  // what a write killed before its rename left
    // The owner check has to come before the file is read, because the flags are matched by list
    // position alone and the text does not say which level they belong to.
    if (DropFileOfAnotherLevel(path) || !engine::Files::Exists(path)) return;
    std::string problem;
    std::vector<bool> flags;
    if (auto text = engine::Files::ReadAllText(path); !text) {
        problem = "the file cannot be read";
    } else {
        try {
            flags = Parse(*text);
            // Reached only when Parse did not throw. After a corrupt file _lastText is left as it
            // was, empty on the first load, so the next save differs from it and writes a new
            // file.
            _lastText = *text;
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (!problem.empty()) {
        const std::string aside = AsideName(path);
        const bool moved = engine::Files::Move(path, aside);
        engine::Log::Error("Save file " + path + " is corrupt (" + problem + "); " +
                               (moved ? "kept it as " + aside : std::string("could not move it aside")) +
                               " and the level starts as placed",
                           &gameObject());
        return;
    }
    SaveWrapperObj = SaveWrapper{std::move(flags)};
    // The shorter length bounds both lists: three objects and two flags set the first two objects,
    // while two objects and three flags ignore the third flag.
    const std::size_t covered = std::min(ObjectsToSave.size(), SaveWrapperObj.SavedObjectStatus.size());
    for (std::size_t i = 0; i < covered; ++i)
        if (engine::GameObject* go = ObjectsToSave[i].get()) go->SetActive(SaveWrapperObj.SavedObjectStatus[i]);
}

void Saver::SaveList() { SaveList({}); }

void Saver::SaveList(const std::vector<engine::Handle<engine::GameObject>>& switchingOff) {
    if (_levelLeft) return;
    SaveWrapperObj.SavedObjectStatus.clear();
    for (const auto& handle : ObjectsToSave) {
        const engine::GameObject* go = handle.get();
        const bool goingOff = go && std::find(switchingOff.begin(), switchingOff.end(), handle) != switchingOff.end();
        // An object that is gone still gets an entry, false, so that flag i keeps belonging to
        // object i. With the second of three active objects destroyed the list is true, false,
        // true.
        SaveWrapperObj.SavedObjectStatus.push_back(go && go->activeSelf() && !goingOff);
    }
    Serialize(SaveWrapperObj, _text);
    if (_text == _lastText) return;
    if (auto problem = engine::Files::ReplaceFile(Path(), _text)) {
        if (!_saveFailureLogged)
            engine::Log::Error("Save file: could not save " + Path() + " (" + *problem +
                                   "); the switched objects are saved at the next save point",
                               &gameObject());
        _saveFailureLogged = true;
        // _lastText still holds the old text, so the next save tries again as long as the flags
        // differ from what was last read or written.
        return;
    }
    _lastText.swap(_text);  // both keep their storage
    _saveFailureLogged = false;
    // The file is this level's now, also where another level's could not be removed.
    engine().store().DeleteKey(Players::Stores::PlayerLevelStore::SavedLevelKey);
}

void Saver::RegisterKind(engine::level::Kinds& kinds) {
    // Only the list of objects comes from level data; the flags come from the save file.
    kinds.Register<Saver>("Saver").Field("ObjectsToSave", &Saver::ObjectsToSave);
}
