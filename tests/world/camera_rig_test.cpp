/*
 * Drives a camera rig through whole engine frames and checks where the real camera ends up. The
 * fixture builds one scene: a main camera with a brain, a virtual camera with follow and lens
 * settings, and a walker to follow. A test changes the virtual camera, its confiner or the walker,
 * steps a frame, then reads the main camera's transform, because the brain copies the chosen
 * virtual camera's state there during the step. Expected positions come from the lens size and the
 * 1280 x 720 screen set in the constructor.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/services/camera_rig/camera_brain.h"
#include "engine/services/camera_rig/confiner_2d.h"
#include "engine/services/camera_rig/virtual_camera.h"
#include "engine/world/box_collider_2d.h"
#include "engine/world/camera.h"
#include "engine/world/polygon_collider_2d.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Moves its object in update, as characters and followers do.
class Walker : public Behaviour {
 public:
  Vector3 velocity;

 protected:
  void Update() override {
    float dt = Engine::Get().time().deltaTime;
    // Moves by velocity times the frame's delta, so ten frames of 0.1 s at (2, 1, 0) end at (2, 1,
    // 0). Tests that leave velocity alone place the object by hand.
    transform()->set_position(transform()->position() + velocity * dt);
  }
};

class CameraRigTest : public testing_support::EngineTest {
 protected:
  CameraRigTest() {
    // The screen size must stay at 16:9 for the expected numbers: a lens of size 5 shows 5 units
    // above and below the centre and 5 * 1280 / 720 = 8.89 to either side.
    eng().app().screen.width = 1280;
    eng().app().screen.height = 720;  // aspect 16:9
    SceneObject* camObject = SceneObject::Create("Main Camera");
    camObject->set_tag("MainCamera");
    camObject->transform()->set_position({0, 0, -10});
    camera = camObject->AddComponent<Camera>();
    brain = camObject->AddComponent<CameraBrain>();
    SceneObject* vcamObject = SceneObject::Create("CM vcam");
    vcamObject->set_tag("VirtualCamera");
    vcamObject->transform()->set_position({0, 0, -10});
    vcam = vcamObject->AddComponent<VirtualCamera>();
    hero = SceneObject::Create("hero")->AddComponent<Walker>();
  }

  // The box is centred on the object, so its world edges are centre plus and minus half of size:
  // (10, 5) with (40, 20) spans x -10 to 30 and y -5 to 15.
  BoxCollider2D* MapBounds(Vector2 centre, Vector2 size) {
    SceneObject* map = SceneObject::Create("map");
    map->transform()->set_position({centre.x, centre.y, 0});
    auto* box = map->AddComponent<BoxCollider2D>();
    box->set_size(size);
    return box;
  }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera* vcam = nullptr;
  Walker* hero = nullptr;
};

TEST_F(CameraRigTest, MainCameraFollowsTheTargetInTheSameFrameWithTheLensSize) {
  ASSERT_EQ(eng().FindWithTag(VirtualCamera::kTag)->GetComponent<VirtualCamera>(), vcam);
  vcam->set_follow(hero->transform());
  vcam->set_lensOrthographicSize(3.5f);
  hero->velocity = {2, 1, 0};
  StepFrames(10, 0.1);
  Vector3 heroAt = hero->transform()->position();
  EXPECT_NEAR(heroAt.x, 2, 1e-4f);
  Vector3 camAt = camera->transform()->position();
  // The walker moves 0.2 units in x per frame, so a camera that read its position before this
  // frame's Update would be 0.2 behind and miss the tolerance by far.
  EXPECT_NEAR(camAt.x, heroAt.x, 1e-5f);
  EXPECT_NEAR(camAt.y, heroAt.y, 1e-5f);
  EXPECT_FLOAT_EQ(camAt.z, -10);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 3.5f);
  EXPECT_EQ(brain->activeVirtualCamera(), vcam);
}

TEST_F(CameraRigTest, ConfinerKeepsTheViewInsideTheBoundingShape) {
  // A 40 x 20 map centred on (10, 5); the view is 2 * 5 high and 2 * 5 * 16/9 wide.
  BoxCollider2D* bounds = MapBounds({10, 5}, {40, 20});
  auto* confiner = vcam->sceneObject()->AddComponent<Confiner2D>();
  confiner->set_boundingShape2D(bounds);
  vcam->set_follow(hero->transform());
  vcam->set_lensOrthographicSize(5);
  const float halfWidth = 5.0f * 1280 / 720;

  struct Case {
    Vector3 target;
    Vector2 expected;
  };
  // With half extents of 8.89 and 5, the camera centre may range over x -1.11 to 21.11 and y 0 to
  // 10. The target (29, 14) therefore gives (21.11, 10), while (100, 5) is clamped in x and keeps
  // its own y.
  const Case cases[] = {
      {{10, 5, 0}, {10, 5}},                               // centre: free
      {{-9.5f, -4.5f, 0}, {-10 + halfWidth, 0}},           // near the lower-left corner: clamped
      {{29, 14, 0}, {30 - halfWidth, 10}},                 // near the upper-right corner
      {{100, 5, 0}, {30 - halfWidth, 5}},                  // far outside on one axis
  };
  for (const Case& c : cases) {
    hero->transform()->set_position(c.target);
    Step();
    Vector3 at = camera->transform()->position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.target.x << "," << c.target.y;
    Bounds view = camera->viewBounds();
    // Checks the visible rectangle itself against the map edges, apart from the camera centre,
    // with a small allowance for float rounding.
    EXPECT_GE(view.min().x, -10 - 1e-3f);
    EXPECT_LE(view.max().x, 30 + 1e-3f);
    EXPECT_GE(view.min().y, -5 - 1e-3f);
    EXPECT_LE(view.max().y, 15 + 1e-3f);
  }

  // A lens larger than the map's height centres the view vertically.
  vcam->set_lensOrthographicSize(12);
  // The view is now 24 high on a map of 20, so no centre satisfies both edges. The map's middle, y
  // = 5, is expected even though the target stands at 14.
  hero->transform()->set_position({10, 14, 0});
  Step();
  EXPECT_NEAR(camera->transform()->position().y, 5, 1e-4f);
}

TEST_F(CameraRigTest, ReplacedConfinerAndPolygonShapeAsTheSceneControllerSetsThem) {
  SceneObject* map = SceneObject::Create("map");
  auto* poly = map->AddComponent<PolygonCollider2D>();
  poly->set_points({{0, 0}, {50, 0}, {50, 30}, {0, 30}});
  vcam->sceneObject()->AddComponent<Confiner2D>()->set_boundingShape2D(MapBounds({0, 0}, {1, 1}));
  // Remove any confiner, add a new one with the map's collider.
  Destroy(vcam->sceneObject()->GetComponent<Confiner2D>());
  // The old confiner has to be fetched for removal before this one is added, since GetComponent
  // could not tell the two apart. Destroy is deferred, so both exist until the step.
  vcam->sceneObject()->AddComponent<Confiner2D>()->set_boundingShape2D(poly);
  vcam->set_follow(hero->transform());
  hero->transform()->set_position({1, 29, 0});
  Step();
  Vector3 at = camera->transform()->position();
  // The target (1, 29) is near the polygon's upper-left corner, which leaves x = 0 + 8.89 and y =
  // 30 - 5 = 25. The replaced 1 x 1 box would have held the camera near the origin instead.
  EXPECT_NEAR(at.x, 5.0f * 1280 / 720, 1e-4f);
  EXPECT_NEAR(at.y, 25, 1e-4f);
  EXPECT_EQ(vcam->sceneObject()->GetComponents<Confiner2D>().size(), 1u);
}

TEST_F(CameraRigTest, BrainUsesTheHighestPriorityThenTheLatestEnabled) {
  SceneObject* second = SceneObject::Create("vcam2");
  second->transform()->set_position({7, 7, -10});
  auto* other = second->AddComponent<VirtualCamera>();
  Step();
  // Neither camera has been given a priority yet, so the one enabled last wins the tie.
  EXPECT_EQ(brain->activeVirtualCamera(), other);
  EXPECT_EQ(camera->transform()->position(), Vector3(7, 7, -10));
  vcam->set_priority(20);
  Step();
  EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, -10));
  vcam->set_enabled(false);
  Step();
  EXPECT_EQ(brain->activeVirtualCamera(), other);
  DestroyImmediate(second);
  // The brain must drop a destroyed camera at once, before another frame runs, or it would hand
  // out a dead pointer.
  EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
  Step();  // nothing to apply: the camera stays
  EXPECT_EQ(camera->transform()->position(), Vector3(7, 7, -10));
}

TEST_F(CameraRigTest, RigComponentsLoadFromSceneData) {
  SceneObject* root = BuildObjectTree(Json::parse(R"({"name": "Map", "components": [
      {"type": "BoxCollider2D", "size": [20, 20]}],
      "children": [{"name": "Target"},
                   {"name": "Rig", "tag": "VirtualCamera", "transform": {"position": [0, 0, -10]},
                    "components": [{"type": "VirtualCamera", "follow": "Target", "lensOrthographicSize": 2,
                                    "priority": 30},
                                   {"type": "Confiner2D", "boundingShape2D": ""}]}]})"),
                                      nullptr);
  ASSERT_NE(root, nullptr);
  auto* rig = root->transform()->Find("Rig")->sceneObject();
  auto* loaded = rig->GetComponent<VirtualCamera>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->follow().Get(), root->transform()->Find("Target"));
  EXPECT_EQ(rig->GetComponent<Confiner2D>()->boundingShape2D().Get(), root->GetComponent<BoxCollider2D>());
  // The target is inside the map, but a view 3.56 wide to either side may not be centred beyond x
  // = 6.44. The loaded rig drives the camera although the fixture's virtual camera is still
  // enabled, as its priority of 30 is higher.
  root->transform()->Find("Target")->set_position({9.5f, 0, 0});
  Step();
  // The view is 2 * 2 * 16/9 wide and the map ends at x = 10.
  EXPECT_NEAR(camera->transform()->position().x, 10 - 2.0f * 1280 / 720, 1e-4f);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 2);
}

}  // namespace
