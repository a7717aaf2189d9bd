// The preload view and its mediator, and the splash command with its fades.
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/noti_const.h"
#include "app/preload_mediator.h"
#include "app/preload_view.h"
#include "app/preload_view_data.h"
#include "app/splash_command.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/canvas_group.h"
#include "managers/layer_manager.h"
#include "managers/util.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

// The real resources of the player are used, found through the source folder that the build passes
// in.
const std::string kResources = std::string(HOST_SOURCE_DIR) + "/src/player/resources";

std::shared_ptr<PreloadViewData> Data(std::string label, float progress) {
  auto d = std::make_shared<PreloadViewData>();
  d->label = std::move(label);
  d->progress = progress;
  return d;
}

// Loads the real start scene for its UI root but removes its entry object, then adds an empty main
// object. Each test starts just the view, mediator or command it is about.
class ViewsTest : public testing_support::EngineTest {
 protected:
  ViewsTest() {
    // The folder and the build list must be set before the load, which takes scene 0 from that
    // list.
    engine::Resources::SetFolder(kResources);
    eng().SetBuildList({kResources + "/scene0.json"});
    EXPECT_TRUE(eng().LoadSceneNow(0));
    // The scene's entry component is not wanted: the tests start what they test.
    engine::DestroyImmediate(eng().Find("Main"));
    main = engine::SceneObject::Create("GameMain");
  }
  ~ViewsTest() override {
    // The facade and the settings are shared by all tests in the process, so whatever a test
    // registered or switched on is cleared here. The mediator goes while the facade still holds
    // it.
    AppFacade::Instance().RemoveMediator(PreloadMediator::NAME);
    AppFacade::ResetForTesting();
    AppConst::ResetForTesting();
    engine::Resources::UnloadAll();
  }
  // Needs the loaded scene, since the view is put under the object tagged UIRoot.
  PreloadView* MakeView() {
    const engine::Template* tpl = engine::Resources::LoadTemplate("PreloadView");
    EXPECT_NE(tpl, nullptr);
    return Util::AddChild<PreloadView>(eng().FindWithTag("UIRoot")->transform(), tpl);
  }
  engine::SceneObject* main;
};

TEST_F(ViewsTest, PreloadViewShowsTheLabelWithAWholePercentOrAlone) {
  PreloadView* view = MakeView();
  ASSERT_NE(view, nullptr);
  // The view finds its children on its first frame; before that text() is null.
  Step();
  struct Case {
    float progress;
    std::string text;
    float fill;
  };
  // The percentage is rounded to a whole number while the bar keeps the exact value: 0.456 gives
  // 46% and 0.994 gives 99%, and the half in 12.5 goes up to 13%. A negative value shows the label
  // alone, without dots, over an empty bar.
  const Case cases[] = {
      {0.456f, "Update file... 46%", 0.456f}, {0, "Update file... 0%", 0},      {1, "Update file... 100%", 1},
      {0.125f, "Update file... 13%", 0.125f}, {0.994f, "Update file... 99%", 0.994f}, {-1, "Update file", 0},
  };
  for (const Case& c : cases) {
    view->SetData(Data("Update file", c.progress));
    EXPECT_EQ(view->text()->text(), c.text) << c.progress;
    EXPECT_FLOAT_EQ(view->progressImage()->fillAmount(), c.fill) << c.progress;
  }
}

// The lookups by name and by type info must find the same component as the template form, and
// match the exact class: asking for Graphic doesn't return the Text.
TEST_F(ViewsTest, FindChildByTypeNameOrTypeInfoMatchesTheExactClassOrGivesNull) {
  PreloadView* view = MakeView();
  ASSERT_NE(view, nullptr);
  engine::Text* text = view->FindChild<engine::Text>("Progress/Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(view->FindChild("Progress/Text", "Text"), text);
  EXPECT_EQ(view->FindChild("Progress/Text", typeid(engine::Text)), text);
  EXPECT_EQ(view->FindChild("Progress/Slider", "Image"), view->FindChild<engine::Image>("Progress/Slider"));
  // A base class's name or type, another type, or an absent child: nothing.
  EXPECT_EQ(view->FindChild("Progress/Text", "Graphic"), nullptr);
  EXPECT_EQ(view->FindChild("Progress/Text", typeid(engine::Graphic)), nullptr);
  EXPECT_EQ(view->FindChild("Progress/Text", "Image"), nullptr);
  EXPECT_EQ(view->FindChild("Progress/Missing", "Text"), nullptr);
  EXPECT_EQ(view->FindChild("Progress/Missing", typeid(engine::Text)), nullptr);
}

TEST_F(ViewsTest, DataSetBeforeTheFirstFrameIsShownOnIt) {
  PreloadView* view = MakeView();
  // Data given this early is kept and shown once the children are found.
  view->SetData(Data("Extracting files", 0.25f));
  EXPECT_EQ(view->text(), nullptr);  // the children are found on the first frame
  Step();
  ASSERT_NE(view->text(), nullptr);
  EXPECT_EQ(view->text()->text(), "Extracting files... 25%");
  EXPECT_FLOAT_EQ(view->progressImage()->fillAmount(), 0.25f);
}

TEST_F(ViewsTest, TheMediatorPutsProgressAndFinishOnItsView) {
  PreloadView* view = MakeView();
  AppFacade::Instance().RegisterMediator(std::make_shared<PreloadMediator>(view));
  Step();
  AppFacade::Instance().SendNotification(NotiConst::UPDATE_PROGRESS, Data("Check game version", 1));
  EXPECT_EQ(view->text()->text(), "Check game version... 100%");
  // The finish notification carries -1 here, so "Done" stands without a percentage.
  AppFacade::Instance().SendNotification(NotiConst::UPDATE_FINISH, Data("Done", -1));
  EXPECT_EQ(view->text()->text(), "Done");
  AppFacade::Instance().SendNotification(NotiConst::STARTUP);  // not an interest
  EXPECT_EQ(view->text()->text(), "Done");
}

class PreloadProbe : public engine::Command {
 public:
  // Static because the facade makes a new command through the factory for each notification, so a
  // count kept in the object would be lost with it.
  static inline int count = 0;
  void Execute(const engine::Notification&) override { ++count; }
};

class Nothing : public engine::Command {
 public:
  void Execute(const engine::Notification&) override {}
};

// The facade with its main object, the splash command run by hand and "Preload" counted.
void StartWithoutTheRoad(engine::SceneObject* main) {
  PreloadProbe::count = 0;
  AppFacade::Instance().RegisterCommand(NotiConst::SPLASH, [] { return std::make_unique<Nothing>(); });
  AppFacade::Instance().RegisterCommand(NotiConst::PRELOAD, [] { return std::make_unique<PreloadProbe>(); });
  AppFacade::Instance().Startup(main);
}

TEST_F(ViewsTest, WithoutTheSplashPreloadFollowsAtOnceAndNoSplashIsMade) {
  StartWithoutTheRoad(main);
  SplashCommand().Execute(engine::Notification(NotiConst::SPLASH));
  // No frame has been stepped, so "Preload" must have been sent within Execute() itself.
  EXPECT_EQ(PreloadProbe::count, 1);
  EXPECT_EQ(eng().Find("SplashView(Clone)"), nullptr);
  EXPECT_NE(AppFacade::Instance().GetManager<LayerManager>()->UIRoot(), nullptr);
}

TEST_F(ViewsTest, TheSplashFadesInHoldsFadesOutAndThenSendsPreload) {
  // Read when the command executes, so it has to be set first.
  AppConst::IsShowSplash = true;
  StartWithoutTheRoad(main);
  SplashCommand().Execute(engine::Notification(NotiConst::SPLASH));
  engine::SceneObject* splash = eng().Find("UIRoot/SplashView(Clone)");
  ASSERT_NE(splash, nullptr);
  // The splash destroys itself during the test. These references turn false when that happens,
  // where the raw pointers would dangle.
  engine::Ref<engine::SceneObject> splashRef(splash);
  auto* group = splash->transform()->Find("Group")->sceneObject()->GetComponent<engine::CanvasGroup>();
  engine::Ref<engine::CanvasGroup> groupRef(group);
  EXPECT_EQ(group->alpha(), 0);
  // Steps in frames of 0.05 s until the engine's time reaches t. The small margin stops a rounding
  // error from adding a frame. Gives -1 once the group is gone.
  auto alphaAt = [&](double t) {
    while (eng().time().time < t - 1e-9) Step(0.05);
    return groupRef ? groupRef->alpha() : -1.0f;
  };
  // The fade in takes about half a second, so 0.25 s is halfway. One frame of 0.05 s moves the
  // alpha by about 0.1, which the tolerance of 0.11 allows for.
  EXPECT_NEAR(alphaAt(0.25), 0.5f, 0.11f);
  EXPECT_NEAR(alphaAt(0.6), 1.0f, 1e-5);
  EXPECT_NEAR(alphaAt(1.9), 1.0f, 1e-5);
  EXPECT_EQ(PreloadProbe::count, 0);
  // Fading out starts near 2.0 s, so at 2.25 s the alpha is about half again, and by 2.6 s the
  // splash is gone.
  EXPECT_NEAR(alphaAt(2.25), 0.5f, 0.11f);
  // Called only to move time on; the group no longer exists to be read.
  alphaAt(2.6);
  EXPECT_FALSE(splashRef);
  EXPECT_EQ(PreloadProbe::count, 1);
}

}  // namespace
}  // namespace host
