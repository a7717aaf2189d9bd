/*
 * Hands the SceneController component to scripts: its tunable fields, its callbacks and the calls
 * that edit the grid, find paths, walk the main character and steer the camera. Most entries are
 * thin lambdas that pass their arguments straight on, so the checks and warnings stay in the
 * controller. FindPath and FindPathOther return lists of points, the form MovePath takes, while
 * FindPathRaw has its cells converted here first.
 */
#include <vector>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "scene/scene_controller.h"

// Cells reach scripts as tables {x = , y = }.
HOST_LUA_BINDING(SceneController, luab::kBindHost) {
  using host::SceneController;
  // Fields are bound by member pointer, so a script's write runs no controller code. The grid
  // takes its dimensions from size when it is built, so a script that sets size has to do so
  // before then.
  luab::Class<SceneController, engine::Behaviour>(L, "SceneController")
      .Field("SortingTime", &SceneController::SortingTime)
      .Field("size", &SceneController::size)
      .Field("block", &SceneController::block)
      .Field("mainCharacter", &SceneController::mainCharacter)
      .Field("onReady", &SceneController::onReady)
      .Field("onClickScene", &SceneController::onClickScene)
      .Field("speed", &SceneController::speed)
      .Method("AddChr", [](SceneController& c, engine::Transform* chr) { c.AddChr(chr); })
      .Method("RemoveChr", [](SceneController& c, engine::Transform* chr) { c.RemoveChr(chr); })
      .Method("SortingChr", [](SceneController& c) { c.SortingChr(); })
      .Method("BlockCell", [](SceneController& c, int x, int y) { c.BlockCell(x, y); })
      .Method("UnblockCell", [](SceneController& c, int x, int y) { c.UnblockCell(x, y); })
      .Method("UnblockCell2", [](SceneController& c, int x, int y) { c.UnblockCell2(x, y); })
      .Method("SetCellCost", [](SceneController& c, int x, int y, float cost) { c.SetCellCost(x, y, cost); })
      .Method("CheckBlock", [](SceneController& c, int x, int y) { return c.CheckBlock(x, y); })
      .Method("FindPathRaw",
              [](SceneController& c, int endX, int endY) {
                // Vector2 carries the integer cells out as x and y numbers: cells (2, 3) and (2,
                // 4) become (2.0, 3.0) and (2.0, 4.0).
                std::vector<engine::Vector2> cells;
                // The order is kept, so the first entry is still the main character's own cell.
                for (const engine::GridCell& cell : c.FindPathRaw(endX, endY))
                  cells.emplace_back(static_cast<float>(cell.x), static_cast<float>(cell.y));
                // A blocked, unreachable or outside end gives an empty list.
                return cells;
              })
      .Method("FindPath", [](SceneController& c, int endX, int endY) { return c.FindPath(endX, endY); })
      .Method("FindPathOther", [](SceneController& c, engine::Vector2 start,
                                  engine::Vector3 end) { return c.FindPathOther(start, end); })
      .Method("MovePath",
              [](SceneController& c, std::vector<engine::Vector3> points) { c.MovePath(std::move(points)); })
      .Method("MoveTo", [](SceneController& c, engine::Vector3 point) { c.MoveTo(point); })
      .Method("MoveDirect", [](SceneController& c, engine::Vector3 dir) { c.MoveDirect(dir); })
      .Method("StopDirect", [](SceneController& c) { c.StopDirect(); })
      .Method("SetCameraSize", [](SceneController& c, float lensSize) { c.SetCameraSize(lensSize); })
      .Method("SetCameraFollow", [](SceneController& c, engine::Transform* target) { c.SetCameraFollow(target); });
}
