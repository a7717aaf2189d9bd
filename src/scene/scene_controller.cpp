/*
 * Ties the map together: it keeps a cost grid for path finding, walks the main character along
 * paths, turns taps into cells and sorts characters by depth. Awake builds the grid from the
 * obstacle tiles, and Start then hooks the main character to it. From there a path runs as a loop:
 * MovePath starts the first leg, the hero's onFinish calls NextMove, and that starts the next leg
 * or stops the hero. Free moves skip the loop and ask MoveCheck through onVerify.
 */
#include "scene/scene_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/services/camera_rig/confiner_2d.h"
#include "engine/ui/event_system.h"
#include "engine/world/bounds_int.h"
#include "engine/world/camera.h"
#include "engine/world/collider_2d.h"

namespace host {

struct SceneController::Fields {
  static constexpr auto sortingTime = &SceneController::SortingTime;
  static constexpr auto size = &SceneController::size;
  static constexpr auto block = &SceneController::block;
  static constexpr auto mainCharacter = &SceneController::mainCharacter;
  static constexpr auto speed = &SceneController::speed;
};

HOST_REGISTER_COMPONENT(SceneController, "SceneController",
                        .Field("SortingTime", SceneController::Fields::sortingTime)
                            .Field("size", SceneController::Fields::size)
                            .Field("block", SceneController::Fields::block)
                            .Field("mainCharacter", SceneController::Fields::mainCharacter)
                            .Field("speed", SceneController::Fields::speed));

namespace {

std::string CellText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The shortest decimal text that reads back as the same float.
std::string FloatText(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string's end is taken from result.ptr.
  auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

engine::GridCell FloorCell(engine::Vector3 p) {
  return {engine::FloorToInt(p.x), engine::FloorToInt(p.y)};
}

}  // namespace

void SceneController::Awake() { BuildGrid(); }

void SceneController::BuildGrid() {
  // Whole cells of the size (negative sizes give an empty grid).
  mAStar = std::make_unique<engine::AStarGrid>(engine::FloorToInt(size.x), engine::FloorToInt(size.y), 1.0f);
  mPattern = engine::MovementPattern::FourWay();
  engine::TileMap* obstacles = block.Get();
  if (!obstacles) return;
  const engine::BoundsInt bounds = obstacles->cellBounds();
  const std::vector<const engine::Tile*> tiles = obstacles->GetTilesBlock(bounds);
  const int width = bounds.size.x;
  int outside = 0;
  for (int j = 0; j < bounds.size.y; ++j)
    for (int i = 0; i < width; ++i) {
      // Tiles are read row by row from the corner of the bounds. With a corner at (2, 1) and width
      // 3, i = 1 and j = 2 give index 7 and cell (3, 3).
      const size_t index = static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(width);
      if (index >= tiles.size() || !tiles[index]) continue;
      if (!mAStar->Block(bounds.x() + i, bounds.y() + j)) ++outside;
    }
  if (outside > 0)
    engine::Log::Warning("SceneController: " + std::to_string(outside) + " obstacle tiles outside the grid of " +
                         std::to_string(mAStar->width()) + " x " + std::to_string(mAStar->height()) + " ignored");
  // The tile map is hidden after its tiles are copied to the grid; UnblockCell still asks it which
  // cells hold an obstacle.
  obstacles->sceneObject()->SetActive(false);
}

void SceneController::Start() {
  // The callbacks live in the hero and may outlast this controller, so they hold a Ref and not a
  // bare this. With the controller gone, onVerify answers false and free moves stop.
  engine::Ref<SceneController> self(this);
  MainCharacterAnimation* hero = mainCharacter.Get();
  if (hero) {
    hero->onFinish = [self] {
      if (SceneController* c = self.Get()) c->NextMove();
    };
    hero->onVerify = [self](engine::Vector3 point) {
      SceneController* c = self.Get();
      return c && c->MoveCheck(point);
    };
  } else {
    engine::Log::Warning("SceneController: no main character set");
  }

  engine::SceneObject* camObject = engine::Engine::Get().FindWithTag(engine::VirtualCamera::kTag);
  engine::VirtualCamera* vcam = camObject ? camObject->GetComponent<engine::VirtualCamera>() : nullptr;
  mVirtualCamera = vcam;
  if (vcam) {
    if (hero) {
      UISpriteRenderAnimation* frames = hero->anim.Get();
      vcam->set_follow(frames ? frames->transform() : hero->transform());
    }
    // Earlier confiners are removed so that the camera is held by the one added below, whose shape
    // is the collider on this controller's object.
    for (engine::Confiner2D* old : camObject->GetComponents<engine::Confiner2D>()) engine::Destroy(old);
    auto* confiner = camObject->AddComponent<engine::Confiner2D>();
    confiner->set_boundingShape2D(sceneObject()->GetComponent<engine::Collider2D>());
  } else {
    engine::Log::Warning("SceneController: no virtual camera tagged \"" + std::string(engine::VirtualCamera::kTag) +
                         "\"");
  }

  // Called last, so a script can start a move or change the camera from here with the hooks
  // already in place.
  if (onReady) onReady.Call();
}

void SceneController::Update() {
  engine::Engine& eng = engine::Engine::Get();
  if (eng.input().GetMouseButtonDown(0)) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && events->IsPointerOverUI()) return;
    HandleTap();
  }
  // Unscaled time keeps the sorting going while the game's time scale is zero.
  mDeltaTime += eng.time().unscaledDeltaTime;
  if (SortingTime <= mDeltaTime) {
    mDeltaTime = 0;
    SortingChr();
  }
}

// Turns the pointer into a cell by way of the plane at this object's z and its local space: local
// (3.7, 2.2) gives cell (3, 2). Cells outside the grid are reported too, for example x = -1 for
// local x = -0.2, so the handler must allow for them.
void SceneController::HandleTap() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Transform* self = transform();
  const engine::Vector3 world =
      camera->ScreenPointToPlane(engine::Engine::Get().input().mousePosition(), self->position().z);
  const engine::Vector3 local = self->InverseTransformPoint(world);
  const int x = engine::FloorToInt(local.x);
  const int y = engine::FloorToInt(local.y);
  if (onClickScene) onClickScene.Call(x, y);
}

void SceneController::AddChr(engine::Transform* chr) {
  if (!chr) return;
  // A second entry for the same transform would only repeat its sorting.
  for (const auto& t : mChrs)
    if (t.Get() == chr) return;
  mChrs.emplace_back(chr);
}

void SceneController::RemoveChr(engine::Transform* chr) {
  if (!chr) return;
  std::erase_if(mChrs, [chr](const engine::Ref<engine::Transform>& t) { return t.Get() == chr; });
}

void SceneController::SortingChr() {
  // Dropping the empty references first is what lets the loop below use Get() without a check.
  std::erase_if(mChrs, [](const engine::Ref<engine::Transform>& t) { return !t; });
  for (const auto& ref : mChrs) {
    engine::Transform* t = ref.Get();
    engine::Vector3 p = t->localPosition();
    // Depth follows height on the map: y = 5 gives z = 0.005 and y = 2 gives 0.002. The small
    // factor keeps z close to 0.
    p.z = p.y * 0.001f;
    t->set_localPosition(p);
  }
}

// Besides the bounds it checks that the grid exists, so callers may use mAStar after a true
// result. The operation name is there for the warning.
bool SceneController::InGrid(const char* operation, int x, int y) const {
  if (mAStar && mAStar->Contains(x, y)) return true;
  engine::Log::Warning(std::string("SceneController.") + operation + ": cell " + CellText(x, y) +
                       " is outside the grid of " + std::to_string(mAStar ? mAStar->width() : 0) + " x " +
                       std::to_string(mAStar ? mAStar->height() : 0));
  return false;
}

bool SceneController::SetCost(const char* operation, int x, int y, float cost) {
  if (!InGrid(operation, x, y)) return false;
  if (!mAStar->SetCost(x, y, cost)) {
    engine::Log::Warning(std::string("SceneController.") + operation + ": cost " + FloatText(cost) + " refused for " +
                         CellText(x, y));
    return false;
  }
  return true;
}

void SceneController::BlockCell(int x, int y) { SetCost("BlockCell", x, y, engine::AStarGrid::kBlocked); }

void SceneController::UnblockCell(int x, int y) {
  engine::TileMap* obstacles = block.Get();
  // A cell with an obstacle tile stays blocked, without a warning; UnblockCell2 opens such a cell
  // as well.
  if (obstacles && obstacles->HasTile({x, y, 0})) return;
  SetCost("UnblockCell", x, y, 1.0f);
}

void SceneController::UnblockCell2(int x, int y) { SetCost("UnblockCell2", x, y, 1.0f); }

void SceneController::SetCellCost(int x, int y, float cost) { SetCost("SetCellCost", x, y, cost); }

// Stays silent where InGrid would warn, because free moves reach it through MoveCheck on each
// moving frame. Outside the map, or without a grid, a cell counts as blocked.
bool SceneController::CheckBlock(int x, int y) const {
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  if (x < 0 || y < 0 || fx >= size.x || fy >= size.y) return true;
  return !mAStar || mAStar->IsBlocked(x, y);
}

bool SceneController::MoveCheck(engine::Vector3 point) const {
  // Tested before the casts, which round toward zero: -0.5 would become cell 0 and pass as inside
  // the map.
  if (point.x < 0 || point.y < 0) return false;
  return !CheckBlock(static_cast<int>(point.x), static_cast<int>(point.y));
}

// An empty result may mean an end outside the grid, which is logged, or that the search found
// nothing.
std::vector<engine::GridCell> SceneController::FindCells(const char* operation, engine::GridCell start,
                                                         engine::GridCell end) {
  if (!InGrid(operation, start.x, start.y) || !InGrid(operation, end.x, end.y)) return {};
  return mAStar->FindPath(start, end, mPattern);
}

std::vector<engine::GridCell> SceneController::FindPathRaw(int endX, int endY) {
  MainCharacterAnimation* hero = mainCharacter.Get();
  if (!hero) {
    engine::Log::Warning("SceneController.FindPathRaw: no main character set");
    return {};
  }
  return FindCells("FindPathRaw", FloorCell(hero->Position()), {endX, endY});
}

std::vector<engine::Vector3> SceneController::FindPath(int endX, int endY) {
  MainCharacterAnimation* hero = mainCharacter.Get();
  if (!hero) {
    engine::Log::Warning("SceneController.FindPath: no main character set");
    return {};
  }
  const engine::Vector3 s = hero->Position();
  const std::vector<engine::GridCell> raw = FindCells("FindPath", FloorCell(s), {endX, endY});
  // The end handed over is the corner of the target cell, with whole coordinates, while the start
  // keeps the hero's exact position.
  return Rasterise(raw, s, {static_cast<float>(endX), static_cast<float>(endY), 0});
}

// Works without a main character and returns the cell corners as they are, with no straight runs
// merged.
std::vector<engine::Vector3> SceneController::FindPathOther(engine::Vector2 start, engine::Vector3 end) {
  const engine::GridCell from{static_cast<int>(start.x), static_cast<int>(start.y)};
  const engine::GridCell to{static_cast<int>(end.x), static_cast<int>(end.y)};
  std::vector<engine::Vector3> points;
  for (const engine::GridCell& c : FindCells("FindPathOther", from, to))
    points.emplace_back(static_cast<float>(c.x), static_cast<float>(c.y), 0.0f);
  return points;
}

// Turns cells into walking points. Cells in the start's column keep its exact x and those in its
// row its exact y, so the hero doesn't first shift sideways to a cell corner. From s = (2.3, 1.6),
// cells (2, 1), (2, 2), (2, 3), (3, 3) become (2.3, 1), (2.3, 2), (2.3, 3), (3, 3).
std::vector<engine::Vector3> SceneController::Rasterise(const std::vector<engine::GridCell>& raw, engine::Vector3 s,
                                                        engine::Vector3 e) {
  std::vector<engine::Vector3> points;
  if (raw.empty()) return points;
  const engine::GridCell c = FloorCell(s);
  points.reserve(raw.size() + 1);
  for (const engine::GridCell& cell : raw) {
    const float x = static_cast<float>(cell.x);
    const float y = static_cast<float>(cell.y);
    if (cell.x == c.x)
      points.emplace_back(s.x, y, 0.0f);
    else if (cell.y == c.y)
      points.emplace_back(x, s.y, 0.0f);
    else
      points.emplace_back(x, y, 0.0f);
  }
  if (points.size() > 2) {
    engine::Vector3 d = points[points.size() - 1] - points[points.size() - 2];
    // Drops the middle point where two neighbouring legs are parallel, which shows as a zero cross
    // product; in the example above (2.3, 2) goes. Walking from the back means that erasing i + 1
    // leaves the lower indices still to be visited unchanged.
    for (int i = static_cast<int>(points.size()) - 3; i >= 0; --i) {
      const engine::Vector3 dNext = points[static_cast<size_t>(i) + 1] - points[static_cast<size_t>(i)];
      if (d.x * dNext.y - d.y * dNext.x == 0)
        points.erase(points.begin() + i + 1);
      else
        d = dNext;
    }
  }
  // Needed when the path ends in the start's column or row: from x = 2.3 to cell (2, 5) the last
  // point is (2.3, 5), so (2, 5) is added.
  if (!(points.back() == e)) points.push_back(e);
  return points;
}

void SceneController::MovePath(std::vector<engine::Vector3> points) {
  if (points.empty()) return;
  MainCharacterAnimation* hero = mainCharacter.Get();
  if (!hero) {
    engine::Log::Warning("SceneController.MovePath: no main character set");
    return;
  }
  mPath = std::move(points);
  mIndex = 1;
  // Point 0 stands for the cell the hero is already in, so walking begins at point 1 unless the
  // list has a single point. With 3 points, NextMove goes on to index 2 and stops the hero at 3.
  hero->MoveTo(mPath[mPath.size() == 1 ? 0 : 1], speed);
}

void SceneController::NextMove() {
  MainCharacterAnimation* hero = mainCharacter.Get();
  if (!hero) return;
  ++mIndex;
  if (mIndex >= static_cast<int>(mPath.size())) {
    hero->Stop();
    return;
  }
  hero->MoveTo(mPath[static_cast<size_t>(mIndex)], speed);
}

void SceneController::MoveTo(engine::Vector3 point) {
  MainCharacterAnimation* hero = mainCharacter.Get();
  // With the old path cleared, the end of this single move makes NextMove stop the hero instead of
  // resuming that path.
  mPath.clear();
  if (!hero) {
    engine::Log::Warning("SceneController.MoveTo: no main character set");
    return;
  }
  hero->MoveTo(point, speed);
}

void SceneController::MoveDirect(engine::Vector3 dir) {
  if (MainCharacterAnimation* hero = mainCharacter.Get()) hero->MoveDirect(dir, speed);
}

void SceneController::StopDirect() {
  if (MainCharacterAnimation* hero = mainCharacter.Get()) hero->StopDirect();
}

engine::VirtualCamera* SceneController::VirtualCam() {
  // Looks the camera up again when the stored reference is empty, so a camera that appears after
  // Start is found too.
  if (!mVirtualCamera) {
    engine::SceneObject* o = engine::Engine::Get().FindWithTag(engine::VirtualCamera::kTag);
    mVirtualCamera = o ? o->GetComponent<engine::VirtualCamera>() : nullptr;
  }
  return mVirtualCamera.Get();
}

void SceneController::SetCameraSize(float lensSize) {
  if (engine::VirtualCamera* vcam = VirtualCam()) vcam->set_lensOrthographicSize(lensSize);
}

void SceneController::SetCameraFollow(engine::Transform* target) {
  if (engine::VirtualCamera* vcam = VirtualCam()) vcam->set_follow(target);
}

void SceneController::PrintPath(const std::vector<engine::GridCell>& path) {
  std::string text = "PATH:";
  for (const engine::GridCell& c : path) {
    text += c.ToString();
    text += ',';
  }
  engine::Log::Info(text);
}

void SceneController::PrintPath2(const std::vector<engine::Vector3>& path) {
  std::string text = "PATH2:";
  for (const engine::Vector3& p : path) {
    text += '(';
    text += FloatText(p.x);
    text += ", ";
    text += FloatText(p.y);
    text += "), ";
  }
  engine::Log::Info(text);
}

}  // namespace host
