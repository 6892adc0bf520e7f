#pragma once
// Everything of the engine core.

#include "platform/engine/captured_log.h"
#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/context.h"
#include "platform/engine/delayed_calls.h"
#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene.h"
#include "platform/engine/system.h"
#include "platform/engine/templates.h"
