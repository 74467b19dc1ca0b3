#pragma once
// What each reader of outside data promises for any text at all, checked on one input. The fuzz
// targets call these on every input they make; the reliability tests replay the inputs kept from
// earlier findings through them. Each returns the promise that the reader broke, or nothing.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace reader_promises {

// A level file checked against the game's kinds: a level that passed both checks or one message
// naming the file, and no object left behind but the kinds' shared templates.
std::optional<std::string> LevelText(engine::Engine& engine, std::string_view text);

// The key-value store's file, written to `folder`/prefs.json: it loads, or it is reported in one
// error line and moved aside and the store starts from defaults; what loads saves back to a file
// that loads again to the same values. The folder is left empty.
std::optional<std::string> StoreFile(const std::string& folder, std::string_view text);

// The unlock save, "/Save.json" in the engine's data folder, loaded by a Saver of three objects
// (on, off, on): it restores the objects its list covers and loads without a line, or it is
// reported in one error line and moved aside and every object keeps its placed state; what it
// restored saves back to the same flags. Nothing is left behind in the engine or the folder.
std::optional<std::string> SaveFile(engine::Engine& engine, std::string_view text);

// "EditorConfig.json" under the working directory's data folder: the test-scene setting reads as
// a setting, or as none with one error line; the raw read raises nothing but a std::runtime_error
// naming the file.
std::optional<std::string> EditorConfigText(std::string_view text);

}  // namespace reader_promises
