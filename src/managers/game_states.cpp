/*
 * Maps each state to its enumerator's spelling; a value that no case matches leaves the switch and
 * yields "?".
 */
#include "managers/game_states.h"

namespace Managers {

const char* GameStateName(GameStates state) {
    switch (state) {
        case GameStates::GAME:
            return "GAME";
        case GameStates::MENU:
            return "MENU";
        case GameStates::LEVELCOMPLETE:
            return "LEVELCOMPLETE";
        case GameStates::GAMEOVER:
            return "GAMEOVER";
    }
    return "?";
}

}  // namespace Managers
