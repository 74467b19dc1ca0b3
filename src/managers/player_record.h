#pragma once
// The record through which every subsystem reaches the character: its controller and its two
// carried stacks. The player and stack subsystems define the referenced types; until a level has
// a character, GameManager::Instance->player reads empty.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Players {
class PlayerController;
}
class StackController;
class ClothStackController;

namespace Players {

// Component on the character; its three references are set in the character template.
class Player : public engine::Component {
public:
    engine::Handle<Players::PlayerController> PlayerController;
    engine::Handle<::StackController> ResourceStackController;    // raw resources on the back
    engine::Handle<::ClothStackController> ClothStackController;  // clothing in the hands
};

}  // namespace Players
