// Starts the application facade on a main object without running the start-up road:
// the start commands are replaced by ones that do nothing, so a test adds only the
// managers it wants. AppFacade::ResetForTesting puts the real commands back.
#pragma once

#include "engine/core/scene_object.h"

namespace testing_support {

void StartFacadeWithoutRoad(engine::SceneObject* main);

}  // namespace testing_support
