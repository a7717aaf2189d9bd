/*
 * Checks the controller of a map: the grid it builds from obstacle tiles, path search over that
 * grid, the thinning of paths into walking points, and its work for the hero, the camera, taps and
 * depth. The grid exists once the map object is active, while handlers and camera are set in the
 * first frame, so tests that need those step once before they act. Paths run from the hero's cell
 * to grid cells, then to points, then to MovePath, and several tests enter that chain at different
 * stages.
 */
#include "scene/scene_controller.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/camera_rig/confiner_2d.h"
#include "engine/services/camera_rig/virtual_camera.h"
#include "engine/world/camera.h"
#include "scene/scene_fixture.h"

namespace scene_test {
namespace {

using engine::GridCell;
using engine::Vector3;
using engine::Vector3Int;

constexpr float kInf = std::numeric_limits<float>::infinity();

class SceneControllerTest : public SceneTest {};

// Two of the four tiles, (9, 9) and (-1, 0), lie outside 6 x 4. They are left out and counted
// together in one log line.
TEST_F(SceneControllerTest, BuildsTheGridFromTheObstacleTilesAndHidesThem) {
  Map m = MakeMap(6, 4, {{1, 1, 0}, {4, 2, 0}, {9, 9, 0}, {-1, 0, 0}}, {0.5f, 0.5f, 0});
  const engine::AStarGrid* grid = m.controller->grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->width(), 6);
  EXPECT_EQ(grid->height(), 4);
  EXPECT_TRUE(m.controller->CheckBlock(1, 1));
  EXPECT_TRUE(m.controller->CheckBlock(4, 2));
  EXPECT_FALSE(m.controller->CheckBlock(2, 1));
  // A cell without a tile starts at cost 1.
  EXPECT_EQ(grid->GetCost(2, 1), 1.0f);
  EXPECT_FALSE(m.obstacles->sceneObject()->activeSelf());
  EXPECT_EQ(log.Count("SceneController: 2 obstacle tiles outside the grid of 6 x 4 ignored"), 1);
}

TEST_F(SceneControllerTest, SizeIsTruncatedForTheGridButComparedAsFloatsByCheckBlock) {
  engine::SceneObject* root = engine::SceneObject::Create("map");
  // Activation builds the grid from the size, so the object stays inactive until the size is set.
  root->SetActive(false);
  auto* c = root->AddComponent<SceneController>();
  c->size = {3.7f, 2.2f};
  root->SetActive(true);
  EXPECT_EQ(c->grid()->width(), 3);
  EXPECT_EQ(c->grid()->height(), 2);
  // x = 3 is below 3.7 but has no grid cell: blocked all the same.
  EXPECT_TRUE(c->CheckBlock(3, 0));
  EXPECT_TRUE(c->CheckBlock(-1, 0));
  // The same holds for y: 2 is below 2.2, but the grid has only rows 0 and 1.
  EXPECT_TRUE(c->CheckBlock(0, 2));
  EXPECT_FALSE(c->CheckBlock(2, 1));
}

// Sizes from scene data that no int holds give an empty grid instead of an undefined conversion.
TEST_F(SceneControllerTest, SizesOutsideTheIntRangeOrNotANumberGiveAnEmptyGrid) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A single bad side is enough, so NaN is tried on either axis, beside a negative size, one
  // beyond int and both infinities.
  const engine::Vector2 sizes[] = {{nan, 4}, {4, nan}, {-3, 4}, {1e20f, 1e20f}, {kInf, 2}, {-kInf, 2}};
  for (const engine::Vector2 size : sizes) {
    engine::SceneObject* root = engine::SceneObject::Create("map");
    root->SetActive(false);
    auto* c = root->AddComponent<SceneController>();
    c->size = size;
    root->SetActive(true);
    ASSERT_NE(c->grid(), nullptr);
    // Widened to 64 bits so that the product of two large sides cannot overflow; one side of 0
    // makes the grid empty.
    EXPECT_EQ(static_cast<int64_t>(c->grid()->width()) * c->grid()->height(), 0) << size.x << " x " << size.y;
    EXPECT_TRUE(c->CheckBlock(0, 0));
  }
}

TEST_F(SceneControllerTest, UnblockCellKeepsObstacleTilesWhileUnblockCell2FreesThem) {
  Map m = MakeMap(5, 5, {{2, 2, 0}}, {0.5f, 0.5f, 0});
  SceneController* c = m.controller;
  // A cell with an obstacle tile stays blocked after this call. The pair BlockCell and UnblockCell
  // works on the other cells, as (3, 3) shows below.
  c->UnblockCell(2, 2);
  EXPECT_TRUE(c->CheckBlock(2, 2));
  c->UnblockCell2(2, 2);
  EXPECT_FALSE(c->CheckBlock(2, 2));

  c->BlockCell(3, 3);
  EXPECT_TRUE(c->CheckBlock(3, 3));
  c->UnblockCell(3, 3);
  EXPECT_FALSE(c->CheckBlock(3, 3));
  c->SetCellCost(1, 1, 2.5f);
  EXPECT_EQ(c->grid()->GetCost(1, 1), 2.5f);
  // An infinite cost is the same as a blocked cell, so a cost can close a cell without BlockCell.
  c->SetCellCost(1, 1, kInf);
  EXPECT_TRUE(c->CheckBlock(1, 1));
}

TEST_F(SceneControllerTest, RefusesCellsOutsideTheGridWithALogLine) {
  Map m = MakeMap(4, 3, {}, {0.5f, 0.5f, 0});
  SceneController* c = m.controller;
  // The valid cells are 0 to 3 by 0 to 2; these calls miss that range on either side of x and past
  // the end of y.
  c->BlockCell(4, 0);
  c->UnblockCell(-1, 2);
  c->UnblockCell2(0, 3);
  c->SetCellCost(7, 7, 3);
  c->SetCellCost(1, 1, -2);  // a cost the grid refuses
  EXPECT_EQ(log.Count("SceneController.BlockCell: cell (4, 0) is outside the grid of 4 x 3"), 1);
  EXPECT_EQ(log.Count("SceneController.UnblockCell: cell (-1, 2) is outside the grid of 4 x 3"), 1);
  EXPECT_EQ(log.Count("SceneController.UnblockCell2: cell (0, 3) is outside the grid of 4 x 3"), 1);
  EXPECT_EQ(log.Count("SceneController.SetCellCost: cell (7, 7) is outside the grid of 4 x 3"), 1);
  EXPECT_EQ(log.Count("SceneController.SetCellCost: cost -2 refused for (1, 1)"), 1);
  // The refused cost left the old one in place.
  EXPECT_EQ(c->grid()->GetCost(1, 1), 1.0f);

  EXPECT_TRUE(c->FindPathRaw(4, 1).empty());
  EXPECT_TRUE(c->FindPath(0, -1).empty());
  // The start is inside the grid here, and the log line names the end cell, the one that is not.
  EXPECT_TRUE(c->FindPathOther({0, 0}, {9, 0, 0}).empty());
  EXPECT_EQ(log.Count("SceneController.FindPathRaw: cell (4, 1) is outside the grid of 4 x 3"), 1);
  EXPECT_EQ(log.Count("SceneController.FindPath: cell (0, -1) is outside the grid of 4 x 3"), 1);
  EXPECT_EQ(log.Count("SceneController.FindPathOther: cell (9, 0) is outside the grid of 4 x 3"), 1);
}

// One search problem. The total cost sums the cells entered and leaves out the start: six cells in
// a row at cost 1 make 5.
struct PathCase {
  const char* name;
  int w, h;
  std::vector<Vector3Int> walls;
  std::vector<std::pair<GridCell, float>> costs;
  GridCell start, end;
  double cost;                   // lowest total cost; < 0: no path
  std::vector<GridCell> cells;   // the one lowest-cost path, when it is unique
};

TEST_F(SceneControllerTest, FindsLowestCostPathsFromTheMainCharactersCell) {
  const std::vector<PathCase> cases = {
      {"straight", 6, 3, {}, {}, {0, 1}, {5, 1}, 5, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      {"around a wall", 5, 3, {{2, 0, 0}, {2, 1, 0}}, {}, {0, 0}, {4, 0}, 8, {}},
      {"dear cell avoided", 3, 3, {}, {{{1, 0}, 5}}, {0, 0}, {2, 0}, 4, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}},
      {"cheap cells below 1", 4, 3, {}, {{{0, 1}, 0.1f}, {{1, 1}, 0.1f}, {{2, 1}, 0.1f}, {{3, 1}, 0.1f}},
       {0, 0}, {3, 0}, 1.4, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}}},
      {"blocked end", 4, 4, {{3, 3, 0}}, {}, {0, 0}, {3, 3}, -1, {}},
      {"walled-in end", 5, 5, {{3, 4, 0}, {4, 3, 0}}, {}, {0, 0}, {4, 4}, -1, {}},
      {"start is the end", 3, 3, {}, {}, {1, 2}, {1, 2}, 0, {{1, 2}}},
  };
  for (const PathCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    // The offsets stay inside the start cell, so rounding down gives back exactly that cell.
    Map m = MakeMap(pc.w, pc.h, pc.walls, {pc.start.x + 0.5f, pc.start.y + 0.25f, 0});
    for (auto& [cell, cost] : pc.costs) m.controller->SetCellCost(cell.x, cell.y, cost);
    const std::vector<GridCell> path = m.controller->FindPathRaw(pc.end.x, pc.end.y);
    if (pc.cost < 0) {
      EXPECT_TRUE(path.empty());
    } else {
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(path.front(), pc.start);
      EXPECT_EQ(path.back(), pc.end);
      for (size_t i = 1; i < path.size(); ++i) {
        // Neighbours differ by 1 in x or in y, not in both: there are no diagonal steps.
        EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1) << "step " << i;
        EXPECT_FALSE(m.controller->CheckBlock(path[i].x, path[i].y));
      }
      // The tolerance is for sums of float costs such as 0.1, which are not exact.
      EXPECT_NEAR(m.controller->grid()->PathCost(path), pc.cost, 1e-5);
      if (!pc.cells.empty()) {
        EXPECT_EQ(path, pc.cells);
      }
    }
    eng().DestroyImmediate(m.root);
  }
}

TEST_F(SceneControllerTest, FindPathFloorsTheStartWhileFindPathOtherTruncates) {
  // Local x -0.5: the main character's cell is -1 (outside), but the truncated start is 0.
  Map m = MakeMap(4, 2, {}, {-0.5f, 0.5f, 0});
  EXPECT_TRUE(m.controller->FindPathRaw(2, 0).empty());
  EXPECT_EQ(log.Count("SceneController.FindPathRaw: cell (-1, 0) is outside the grid of 4 x 2"), 1);
  // Cutting off the fractions turns (-0.5, 1.9) into (0, 1) and (2.9, 0.2) into (2, 0). That is
  // three steps, hence four points, and the z of 5 does not reach the last one.
  const std::vector<Vector3> other = m.controller->FindPathOther({-0.5f, 1.9f}, {2.9f, 0.2f, 5});
  ASSERT_EQ(other.size(), 4u);
  EXPECT_EQ(other.front(), (Vector3{0, 1, 0}));
  EXPECT_EQ(other.back(), (Vector3{2, 0, 0}));
}

// raw is a cell path, s the exact starting position and e the end point; points is what must come
// out.
struct RasterCase {
  const char* name;
  std::vector<GridCell> raw;
  Vector3 s, e;
  std::vector<Vector3> points;
};

// A cell in the start column takes s.x and keeps its own y. Otherwise, a cell in the start row
// takes s.y and keeps its own x. Other cells become points unchanged. The end is added unless the
// last point already equals it, and then points in the middle of a straight run are dropped.
TEST(SceneControllerRasterise, KeepsTheStartOffsetDropsCollinearPointsAndEndsAtTheEnd) {
  const std::vector<RasterCase> cases = {
      {"empty raw path", {}, {0.5f, 0.5f, 0}, {3, 0, 0}, {}},
      {"one cell", {{2, 3}}, {2.25f, 3.75f, 0}, {2, 3, 0}, {{2.25f, 3, 0}, {2, 3, 0}}},
      {"one cell at the end point", {{2, 3}}, {2, 3, 0}, {2, 3, 0}, {{2, 3, 0}}},
      // Start row keeps s.y; the start cell itself keeps s.x; the middle of the row goes.
      {"along the start row",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
       {0.5f, 0.5f, 0},
       {3, 0, 0},
       {{0.5f, 0, 0}, {1, 0.5f, 0}, {3, 0.5f, 0}, {3, 0, 0}}},
      {"along the start column",
       {{1, 1}, {1, 2}, {1, 3}},
       {1.25f, 1.5f, 0},
       {1, 3, 0},
       {{1.25f, 1, 0}, {1.25f, 3, 0}, {1, 3, 0}}},
      {"an L: the corner stays",
       {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
       {0, 0, 0},
       {2, 2, 0},
       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
      {"two points are never thinned",
       {{0, 0}, {1, 0}},
       {0, 0, 0},
       {1, 0, 0},
       {{0, 0, 0}, {1, 0, 0}}},
      {"off the start row and column",
       {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}},
       {0.5f, 0.5f, 0},
       {2, 2, 0},
       {{0.5f, 0, 0}, {0.5f, 1, 0}, {2, 1, 0}, {2, 2, 0}}},
  };
  // Traced for the start row with s at (0.5, 0.5): the cells give (0.5, 0), (1, 0.5), (2, 0.5) and
  // (3, 0.5), the end adds (3, 0), and (2, 0.5) goes because it lies between its neighbours.
  for (const RasterCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    EXPECT_EQ(SceneController::Rasterise(rc.raw, rc.s, rc.e), rc.points);
  }
}

TEST_F(SceneControllerTest, FindPathRasterisesFromTheExactPosition) {
  Map m = MakeMap(6, 6, {{2, 0, 0}, {2, 1, 0}}, {0.5f, 0.5f, 0});
  const std::vector<Vector3> points = m.controller->FindPath(4, 0);
  ASSERT_FALSE(points.empty());
  // The start cell is in the start column, so its x is exact but its y is the cell's 0, not 0.5.
  EXPECT_EQ(points.front(), (Vector3{0.5f, 0, 0}));
  EXPECT_EQ(points.back(), (Vector3{4, 0, 0}));
  EXPECT_EQ(points, SceneController::Rasterise(m.controller->FindPathRaw(4, 0), {0.5f, 0.5f, 0}, {4, 0, 0}));
  // The detour around the wall has straight runs of more than two cells, so thinning must shorten
  // it.
  EXPECT_LT(points.size(), m.controller->FindPathRaw(4, 0).size());
  // The target is itself blocked: an empty raw path gives no points.
  EXPECT_TRUE(m.controller->FindPath(2, 1).empty());
}

TEST_F(SceneControllerTest, PrintPathsWriteTheirTextsToTheLog) {
  SceneController::PrintPath({{1, 2}, {-3, 4}});
  SceneController::PrintPath2({{0.5f, 1, 0}, {2, 0.1f, 7}});
  // An empty path still writes its heading.
  SceneController::PrintPath({});
  EXPECT_EQ(log.Count("PATH:Position: (1, 2),Position: (-3, 4),"), 1);
  EXPECT_EQ(log.Count("PATH2:(0.5, 1), (2, 0.1), "), 1);
  // Count also matches lines that merely contain the text: the first and the empty path match
  // here, but "PATH2:" does not.
  EXPECT_EQ(log.Count("PATH:"), 2);
}

TEST_F(SceneControllerTest, MovePathWalksEveryPointThenStopsWithOneReport) {
  Map m = MakeMap(8, 8, {}, {0.5f, 0.5f, 0});
  MainCharacterAnimation* hero = m.hero.chr;
  // Records the facing and the place but not the time, so the expected lines need no clock.
  hero->onStopStep = Function("return function(d, p) calls[#calls + 1] = describe('stop', d, p) end");
  Step();  // first frame: handlers and camera set up

  m.controller->MovePath({});
  EXPECT_FALSE(hero->IsMoving());

  // The hero already stands on the first point, so the walk begins with index 1.
  m.controller->MovePath({{0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, {1.5f, 1, 0}});
  EXPECT_EQ(m.controller->pathIndex(), 1);
  EXPECT_TRUE(hero->IsMoving());
  Frames(20, 0.125);
  EXPECT_FALSE(hero->IsMoving());
  EXPECT_EQ(hero->Position(), (Vector3{1.5f, 1, 0}));
  EXPECT_EQ(hero->Direction(), Status::Up);
  // One line for the whole path: reaching the middle point does not report a stop.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"stop 3 1.5,1"}));

  // One point: walk to it and stop.
  m.controller->MovePath({{3, 1, 0}});
  // 1.5 units at 1 unit a second need 12 moving frames after the one that only reports, so 20 are
  // enough.
  Frames(20, 0.125);
  EXPECT_EQ(hero->Position(), (Vector3{3, 1, 0}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"stop 2 3,1"}));

  // MoveTo forgets the path and stops on arrival.
  m.controller->MoveTo({3, 2, 0});
  EXPECT_TRUE(m.controller->path().empty());
  Frames(12, 0.125);
  EXPECT_EQ(hero->Position(), (Vector3{3, 2, 0}));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"stop 3 3,2"}));
}

TEST_F(SceneControllerTest, FirstFrameSetsTheHandlersTheCameraAndCallsOnReady) {
  engine::SceneObject* vcamObject = engine::SceneObject::Create("vcam");
  // The controller finds the camera by this tag in its first frame, so the object has to exist
  // before the step below.
  vcamObject->set_tag("VirtualCamera");
  auto* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
  auto* oldConfiner = vcamObject->AddComponent<engine::Confiner2D>();
  Map m = MakeMap(8, 8, {{3, 3, 0}}, {0.5f, 0.5f, 0});
  m.controller->onReady = Recorder("ready");
  // Until the first frame the hero has no cell check, so a move begun earlier would start without
  // one.
  EXPECT_FALSE(m.hero.chr->onVerify);
  Step();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ready"}));
  EXPECT_EQ(m.controller->virtualCamera(), vcam);
  EXPECT_EQ(vcam->follow().Get(), m.hero.anim->transform());
  std::vector<engine::Confiner2D*> confiners = vcamObject->GetComponents<engine::Confiner2D>();
  // The confiner is replaced, not added to: one is left, it is a new one, and its shape is the
  // collider on the map's root.
  ASSERT_EQ(confiners.size(), 1u);
  EXPECT_NE(confiners[0], oldConfiner);
  EXPECT_EQ(confiners[0]->boundingShape2D().Get(), m.root->GetComponent<engine::Collider2D>());

  ASSERT_TRUE(m.hero.chr->onVerify);
  // The check takes a point in the map's local space and accepts it when its cell is free. (3.5,
  // 3.5) falls into the blocked cell (3, 3), and the last two points are off the map, where x 8 is
  // the first value past the right edge.
  EXPECT_TRUE(m.hero.chr->onVerify({2.5f, 2.5f, 0}));
  EXPECT_FALSE(m.hero.chr->onVerify({3.5f, 3.5f, 0}));
  EXPECT_FALSE(m.hero.chr->onVerify({-0.1f, 1, 0}));
  EXPECT_FALSE(m.hero.chr->onVerify({8, 1, 0}));

  m.controller->SetCameraSize(7.5f);
  EXPECT_EQ(vcam->lensOrthographicSize(), 7.5f);
  m.controller->SetCameraFollow(m.root->transform());
  EXPECT_EQ(vcam->follow().Get(), m.root->transform());
}

// Adds a camera and a screen size so that pixel positions of taps can be turned into map cells.
class SceneTapTest : public SceneControllerTest {
 protected:
  SceneTapTest() {
    eng().app().screen.width = 1000;
    eng().app().screen.height = 1000;
    // 100 pixels a unit, screen (0, 0) at world (0, 0).
    engine::SceneObject* cam = engine::SceneObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({5, 5, -10});
    // The orthographic size is half the visible height: 5 shows 10 units on 1000 pixels.
    cam->AddComponent<engine::Camera>()->set_orthographicSize(5);
  }
  // The press is injected before the frame that must see it. The release comes after that frame
  // and is left for the next one, so each call makes a new press.
  void Tap(engine::Vector2 at) {
    eng().input().InjectPointerDown(at);
    Frame(0.25);
    eng().input().InjectPointerUp(at);
  }
};

TEST_F(SceneTapTest, ReportsTheTappedCellInTheMapsLocalSpace) {
  Map m = MakeMap(8, 8, {}, {0.5f, 0.5f, 0}, {2, 1, 0});
  m.controller->onClickScene = Recorder("click");
  Step();
  // The map's origin at (2, 1) is subtracted first. The result is rounded down, so -0.5 becomes
  // -1, and the cell is reported although it lies outside the grid.
  Tap({550, 420});  // world (5.5, 4.2): local (3.5, 3.2)
  Tap({150, 50});   // world (1.5, 0.5): local (-0.5, -0.5)
  Frame(0.25);      // no press: nothing
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"click 3 3", "click -1 -1"}));
}

TEST_F(SceneTapTest, ATapOnTheInterfaceReportsNothingAndSkipsThatFramesDepthTimer) {
  engine::Canvas* canvas = MakeCanvas("ui");
  // The image covers the first 200 pixels both ways: the tap at (100, 100) hits it and the one at
  // (500, 500) does not.
  MakeImage(canvas->transform(), "button", 0, 0, 200, 200);
  Map m = MakeMap(8, 8, {}, {0.5f, 0.5f, 0});
  m.controller->onClickScene = Recorder("click");
  engine::SceneObject* npc = engine::SceneObject::Create("npc", m.root->transform());
  npc->transform()->set_localPosition({1, 2, 0});
  m.controller->AddChr(npc->transform());
  // Adding the same transform again has no effect, so one RemoveChr is enough later.
  m.controller->AddChr(npc->transform());
  EXPECT_EQ(m.controller->characters().size(), 1u);
  // Uses up the first frame without moving the depth timer, which the sums below start at 0.
  Step(0);  // first frame, no time

  Frame(0.25);
  Tap({100, 100});  // over the image: this frame's 0.25 s do not count
  EXPECT_EQ(npc->transform()->localPosition().z, 0.0f);
  EXPECT_TRUE(TakeCalls().empty());
  Tap({500, 500});  // on the map: reported, and the timer reaches 0.5 s
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"click 5 5"}));
  // The counted time is 0.25 before the interface tap and 0.25 now, which reaches the sorting time
  // of 0.5. Depth is then y / 1000, so y 2 gives 0.002; y itself stays unchanged.
  EXPECT_FLOAT_EQ(npc->transform()->localPosition().z, 0.002f);
  EXPECT_EQ(npc->transform()->localPosition().y, 2.0f);

  m.controller->RemoveChr(npc->transform());
  npc->transform()->set_localPosition({1, 4, 0});
  // Another 0.5 s would set z to 0.004 if the character were still listed.
  Frames(2, 0.25);
  EXPECT_FLOAT_EQ(npc->transform()->localPosition().z, 0.0f);
}

}  // namespace
}  // namespace scene_test
