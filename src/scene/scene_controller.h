// The component at the root of the explorable map. It turns the obstacle tile map into a
// walkable grid (cell (x, y) covers local [x, x+1) × [y, y+1), one cell per tile), finds
// paths for scripts, walks the main character along them, tells scripts which cell was
// tapped, keeps the follow camera on the main character inside the map's collider, and
// re-orders the characters' depth by their y twice a second.
//
// Cells outside the grid given to BlockCell, UnblockCell, UnblockCell2, SetCellCost or as
// path ends are refused with a warning; obstacle tiles outside it are counted in one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/services/camera_rig/virtual_camera.h"
#include "engine/services/path_finding/a_star_grid.h"
#include "engine/services/path_finding/grid_cell.h"
#include "engine/services/path_finding/movement_pattern.h"
#include "engine/world/tile_map.h"
#include "lua/bridge/lua_function.h"
#include "scene/main_character_animation.h"

namespace host {

class SceneController : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "SceneController"; }

  // Unscaled seconds between two depth re-orderings.
  float SortingTime = 0.5f;
  // Grid width and height in cells (truncated when the grid is built).
  engine::Vector2 size;
  // The obstacle layer: every cell holding a tile is blocked.
  engine::Ref<engine::TileMap> block;

  engine::Ref<MainCharacterAnimation> mainCharacter;
  luab::LuaFunction onReady;
  // (cell x, cell y) of a tap on the map.
  luab::LuaFunction onClickScene;
  // Units per second of every move of the main character.
  float speed = 0;

  void AddChr(engine::Transform* chr);
  void RemoveChr(engine::Transform* chr);
  // Each listed character's local z becomes its local y × 0.001.
  void SortingChr();

  void BlockCell(int x, int y);
  // Frees the cell unless the obstacle tile map has a tile there.
  void UnblockCell(int x, int y);
  // Frees the cell whatever the tile map holds.
  void UnblockCell2(int x, int y);
  void SetCellCost(int x, int y, float cost);
  // True outside the grid's size or for a blocked cell.
  bool CheckBlock(int x, int y) const;

  // Lowest-cost cells from the main character's cell to the end, start first; empty when
  // the end is blocked, unreachable or outside the grid.
  std::vector<engine::GridCell> FindPathRaw(int endX, int endY);
  // The same, rasterised from the main character's exact position to (endX, endY, 0).
  std::vector<engine::Vector3> FindPath(int endX, int endY);
  // Cells from (int) start to (int) end as points (x, y, 0), not rasterised.
  std::vector<engine::Vector3> FindPathOther(engine::Vector2 start, engine::Vector3 end);
  // Walks the main character along the points (point 0 is where it stands).
  void MovePath(std::vector<engine::Vector3> points);
  // Forgets the walked path and moves the main character straight to point.
  void MoveTo(engine::Vector3 point);
  void MoveDirect(engine::Vector3 dir);
  void StopDirect();
  void SetCameraSize(float lensSize);
  void SetCameraFollow(engine::Transform* target);

  // May the main character stand at point? False below 0 or in a blocked cell.
  bool MoveCheck(engine::Vector3 point) const;
  // Points of raw cells from start s to end e: cells in the start's column or row keep
  // its exact offset, collinear middle points go, and e is appended when not last.
  static std::vector<engine::Vector3> Rasterise(const std::vector<engine::GridCell>& raw, engine::Vector3 s,
                                                engine::Vector3 e);

  // Diagnostics written to the engine log.
  static void PrintPath(const std::vector<engine::GridCell>& path);
  static void PrintPath2(const std::vector<engine::Vector3>& path);

  const engine::AStarGrid* grid() const { return mAStar.get(); }
  const std::vector<engine::Vector3>& path() const { return mPath; }
  int pathIndex() const { return mIndex; }
  engine::VirtualCamera* virtualCamera() const { return mVirtualCamera.Get(); }
  const std::vector<engine::Ref<engine::Transform>>& characters() const { return mChrs; }

  struct Fields;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void BuildGrid();
  // The grid's cost setter for scripts: false (logged) outside the grid.
  bool SetCost(const char* operation, int x, int y, float cost);
  bool InGrid(const char* operation, int x, int y) const;
  std::vector<engine::GridCell> FindCells(const char* operation, engine::GridCell start, engine::GridCell end);
  void NextMove();
  void HandleTap();
  engine::VirtualCamera* VirtualCam();

  engine::Ref<engine::VirtualCamera> mVirtualCamera;
  std::unique_ptr<engine::AStarGrid> mAStar;
  engine::MovementPattern mPattern;
  int mIndex = 0;
  std::vector<engine::Vector3> mPath;
  std::vector<engine::Ref<engine::Transform>> mChrs;
  float mDeltaTime = 0;
};

}  // namespace host
