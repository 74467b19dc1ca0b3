/*
 * Puts one input through a reader and returns the first promise found broken as a sentence, or
 * nothing when all hold. Each check writes the text where the reader looks for it, or hands it
 * over as a level source, then judges the outcome by the result, the count of error lines and what
 * is left on disk or in the engine. Log capture starts before the reader runs, so the reader's own
 * lines are counted. The store and save checks empty their folder afterwards, so that one input
 * cannot colour the next.
 */
#include "reader_promises.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "foundation/data/data_stores.h"
#include "levels/app_scenes.h"
#include "platform/core/files.h"
#include "platform/core/key_value_store.h"
#include "platform/core/log.h"
#include "platform/level/level.h"
#include "upgrades/saver.h"

namespace reader_promises {
namespace {

using Broken = std::optional<std::string>;

// Writes the store's file whole, as a save does, whatever changed; empty when it could not.
std::optional<std::string> SavedText(engine::KeyValueStore& store) {
    // Setting and deleting a key leaves the other keys alone. An input that already holds this key
    // loses it here, before the first text is taken, so later comparisons still agree.
    store.SetInt("promise: forced save", 1);
    store.DeleteKey("promise: forced save");
    if (!store.Save()) return std::nullopt;
    return engine::Files::ReadAllText(store.path());
}

// Everything in the folder goes, subfolders included, while the folder itself stays: pass only a
// scratch folder. One that cannot be opened counts as empty.
void RemoveFilesIn(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry, ec);
}

Broken StoreFileIn(const std::string& path, std::string_view text) {
    if (!engine::Files::WriteAllText(path, text)) return "the input could be written to " + path;
    engine::LogCapture log;
    engine::KeyValueStore store(path);
    // Taken before any save, so it counts only what loading the input reported.
    const int errors = log.Count(engine::LogLevel::Error);
    if (errors > 1) return "a bad file is reported in one error line";
    if (errors == 1) {
        if (store.size() != 0) return "a bad file starts the store from defaults";
        if (engine::Files::Exists(path)) return "a bad file is moved aside";
        return std::nullopt;
    }
    // Two saves are compared, not the input with a save, since a valid input may be laid out
    // differently from what the store writes.
    const std::optional<std::string> first = SavedText(store);
    if (!first) return "a store that loaded saves";
    engine::KeyValueStore again(path);
    // The capture still runs and held no error after the first load, so an error here comes from
    // the saving or the second load.
    if (log.Count(engine::LogLevel::Error) != 0) return "a saved store loads without an error";
    if (again.size() != store.size()) return "a saved store loads every key";
    // A failed second save gives an empty optional, which differs from the first text and so is
    // caught here too.
    if (SavedText(again) != first) return "a saved store loads to the same values";
    return std::nullopt;
}

}  // namespace

Broken LevelText(engine::Engine& engine, std::string_view text) {
    // Built once and kept for the whole run, as the built-in names serve for every input.
    static const std::set<std::string> sceneNames = [] {
        std::set<std::string> names;
        for (const auto& level : Levels::BuiltInLevels()) names.insert(level.name);
        return names;
    }();
    // Comes before the object count, so nothing made here can be taken for something the load left
    // behind.
    Levels::GameKinds(engine);
    engine::LogCapture quiet;
    const engine::level::LevelSource source{"Input", "input.json", std::string(text)};
    const std::size_t before = engine.ObjectCount();
    const engine::level::LevelResult result = engine::level::Load(engine, source, &sceneNames);
    // Equal flags mean that both are present or both are missing; either breaks the promise.
    if (result.level.has_value() == result.error.has_value()) return "a level or an error, not both";
    if (result.error && (result.error->file != source.origin || result.error->message.empty()))
        return "the message names the file and what is wrong";
    // A kind's shared template is made on its first use and kept for the engine's life; checking
    // the same text again then makes nothing.
    if (const std::size_t after = engine.ObjectCount(); after != before) {
        (void)engine::level::Load(engine, source, &sceneNames);
        // With 5 objects before and 7 after the first check, the second must end at 7 again; 9
        // would mean that every check leaves two behind.
        if (engine.ObjectCount() != after) return "checking a level leaves nothing behind but shared templates";
    }
    return std::nullopt;
}

Broken StoreFile(const std::string& folder, std::string_view text) {
    // The stores inside are destroyed by the time this returns, so the folder is emptied after
    // their last use of it.
    Broken broken = StoreFileIn(folder + "/prefs.json", text);
    RemoveFilesIn(folder);
    return broken;
}

Broken SaveFile(engine::Engine& engine, std::string_view text) {
    const std::string path = Saver::SavePath();
    if (!engine::Files::WriteAllText(path, text)) return "the input could be written to " + path;
    // On and off are mixed so that a wrongly switched object shows in either direction.
    const std::vector<bool> placed = {true, false, true};
    std::vector<engine::GameObject*> objects;
    for (bool on : placed) {
        objects.push_back(&engine.CreateObject("Unlockable"));
        objects.back()->SetActive(on);
    }
    engine::GameObject& holder = engine.CreateObject("Saver");
    // Kept inactive while the component is added and its list filled; otherwise the load could run
    // before there are objects to restore.
    holder.SetActive(false);
    auto& saver = holder.AddComponent<Saver>();
    for (engine::GameObject* go : objects) saver.ObjectsToSave.emplace_back(go);
    engine::LogCapture log;
    holder.SetActive(true);  // loads
    std::vector<bool> restored;
    for (engine::GameObject* go : objects) restored.push_back(go->activeSelf());
    Broken broken;
    const int errors = log.Count(engine::LogLevel::Error);
    if (errors > 1) {
        broken = "a bad file is reported in one error line";
    } else if (errors == 1) {
        if (restored != placed) broken = "a bad file restores nothing";
        if (engine::Files::Exists(path)) broken = "a bad file is moved aside";
    } else {
        const std::vector<bool>& saved = saver.SaveWrapperObj.SavedObjectStatus;
        // A saved list of {false} must give {false, false, true}: the first object follows the
        // list, the other two stay as placed. Entries beyond the third are ignored.
        for (std::size_t i = 0; i < placed.size() && !broken; ++i)
            if (restored[i] != (i < saved.size() ? saved[i] : placed[i]))
                broken = "each covered object is switched as saved, the others keep their placed state";
        saver.SaveList();
        // A file that cannot be read becomes empty text and is compared like any other.
        const std::string written = engine::Files::ReadAllText(path).value_or("");
        if (!broken && written != Saver::Serialize({restored}))
            broken = "what was restored saves back to the same flags";
    }
    // The saver goes before the objects it refers to.
    engine.DestroyImmediate(holder);
    for (engine::GameObject* go : objects) engine.DestroyImmediate(*go);
    engine.Run(1, 1.0f / 60.0f);  // lets go of what waited for a first frame, as play would
    RemoveFilesIn(engine::Files::PersistentDataPath());
    // Compared with zero rather than a starting count, so the engine passed in must hold no
    // objects at the call.
    if (!broken && engine.ObjectCount() != 0) broken = "loading leaves no object behind";
    return broken;
}

Broken EditorConfigText(std::string_view text) {
    using Utilities::Data::EditorConfigManager;
    // The pieces are joined without adding separators, and the result is relative to the working
    // directory, so the caller must have moved to a scratch folder first.
    const std::string folder = std::string(Utilities::Data::ResourceDataStore::DataDirectory) +
                               std::string(Utilities::Data::JsonDataStore::DataDirectory);
    std::filesystem::create_directories(folder);
    const std::string path = folder + std::string(EditorConfigManager::ConfigFileName);
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before the reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    engine::LogCapture log;
    // Only a runtime_error is caught. Any other exception leaves this function, which ends a fuzz
    // run just as a broken promise does.
    try {
        (void)EditorConfigManager::GetConfig();
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(path) == std::string::npos) return "the error names the file";
    }
    // Outside the try block, because this read has to report a bad setting in the log instead of
    // raising.
    const auto [name, scenePath] = EditorConfigManager::GetTestScene();
    const int errors = log.Count(engine::LogLevel::Error);
    if (errors > 1) return "a bad setting is one error line";
    if (errors == 1 && !(name.empty() && scenePath.empty())) return "a bad setting reads as none";
    return std::nullopt;
}

}  // namespace reader_promises
