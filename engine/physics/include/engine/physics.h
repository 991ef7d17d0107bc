#pragma once
// The physics module in one include: bodies, colliders, the physics world service.
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
