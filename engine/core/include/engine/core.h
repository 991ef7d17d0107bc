#pragma once
// The engine core in one include: objects, transforms, behaviours, sequences, the world.
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/device.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
