#pragma once
// The clothing stack carried in the player's hands.

#include "production/clothing.h"
#include "stacks/generic_stack_controller.h"

class ClothStackController : public GenericStackController<Clothing> {};
