#pragma once
// Everything game code uses of the physics service: colliders, bodies, the character
// controller, the trigger callbacks and the world that runs them each physics step.

#include "platform/physics/bounds.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_listener.h"
