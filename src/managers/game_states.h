#pragma once
// The game's states and the progression events reported for them.

namespace Managers {

// A fresh GameManager holds GAME (0) until its first transition.
enum class GameStates { GAME = 0, MENU = 1, LEVELCOMPLETE = 2, GAMEOVER = 3 };

enum class AnalyticsStart { LEVELSTART = 0, LEVELCOMPLETED = 1, LEVELFAIL = 2 };

// "GAME", "MENU", ...; "?" for a value outside the enum.
const char* GameStateName(GameStates state);

}  // namespace Managers
