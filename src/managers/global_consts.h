#pragma once
// Names of the app's fixed scenes and files.

#include <string_view>

namespace Utility {

struct GlobalConsts {
    // The first scene, which holds the persistent managers.
    static constexpr std::string_view MainSceneName = "Main";
    // The main scene's file in the project; editor use only.
    static constexpr std::string_view MainScenePath = "Assets/Scenes/Main";
    // The loading-screen scene that loads the requested level.
    static constexpr std::string_view LoadSceneName = "LoadScene";
    // An empty scene; nothing loads it.
    static constexpr std::string_view EmptySceneName = "EmptyScene";
    static constexpr std::string_view EditorConfigFileName = "EditorConfig.json";
};

}  // namespace Utility
