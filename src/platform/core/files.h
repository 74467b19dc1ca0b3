#pragma once
// Whole-file access and paths.

#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

// The persistent data folder of the running engine.
std::string PersistentDataPath();
// $XDG_DATA_HOME/threadworks, else $HOME/.local/share/threadworks, else ./threadworks-data.
std::string DefaultPersistentDataPath();

bool Exists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Empty when the file is missing or unreadable.
std::optional<std::string> ReadAllText(const std::string& path);
// Replaces the file atomically: a temporary file beside it is written, flushed to disk and
// renamed over the old one, so a crash leaves either the old or the new contents. Each write has
// a temporary of its own (path + ".tmp-" and six characters), so two processes saving one file
// never write into each other's temporary; it is locked while the write lasts. Nothing when
// written, else the reason it was not.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view text);
// Removes the temporary files that writes of the file at `path` killed before their rename left
// beside it; a write under way in another process keeps its own. The number removed.
int RemoveStaleTemporaries(const std::string& path);
// ReplaceFile, with the reason logged: false (and one error line) when it could not be written.
bool WriteAllText(const std::string& path, std::string_view text);
// What stands at the path when it is neither free nor a plain file: "a folder", "a pipe", "a
// symbolic link", "a socket" or "a device". Nothing when the path is free or holds a file.
std::optional<std::string> NonFileAt(const std::string& path);
// For tests: from now on every ReplaceFile (and WriteAllText) fails with this errno value, as the
// system would report it: ENOSPC (a full disk) makes the temporary file and fails writing its
// bytes, any other value (EROFS, EACCES) fails making it. 0 ends the failure; a fresh engine
// starts without one.
void InjectWriteFailure(int errorNumber);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
bool Delete(const std::string& path);
bool Move(const std::string& from, const std::string& to);
// Joins two paths with one separator. When `second` is rooted the result is `second`.
std::string Combine(std::string_view first, std::string_view second);

}  // namespace engine::Files
