#include "app/splash_command.h"

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/noti_const.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/services/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "managers/layer_manager.h"

namespace host {

void SplashCommand::Execute(const engine::Notification&) {
  AppFacade& app = AppFacade::Instance();
  LayerManager* layers = app.AddManager<LayerManager>();
  layers->Initialize();
  if (!AppConst::IsShowSplash) {
    app.SendNotification(NotiConst::PRELOAD);
    return;
  }
  const engine::Template* tpl = engine::Resources::LoadTemplate("SplashView");
  engine::SceneObject* splash = tpl ? tpl->Instantiate(layers->UIRoot()) : nullptr;
  engine::Transform* group = splash ? splash->transform()->Find("Group") : nullptr;
  engine::CanvasGroup* canvasGroup = group ? group->sceneObject()->GetComponent<engine::CanvasGroup>() : nullptr;
  if (!canvasGroup) {
    // Without its view the splash has nothing to show; the start goes on.
    if (splash) engine::Destroy(splash);
    app.SendNotification(NotiConst::PRELOAD);
    return;
  }
  canvasGroup->set_alpha(0);
  engine::Ref<engine::CanvasGroup> cg(canvasGroup);
  auto getAlpha = [cg] { return cg ? cg->alpha() : 0.0f; };
  auto setAlpha = [cg](float a) {
    if (cg) cg->set_alpha(a);
  };
  engine::TweenService::Fade(canvasGroup, getAlpha, setAlpha, 1, 0.5f);
  engine::Ref<engine::SceneObject> splashRef(splash);
  engine::TweenService::Fade(canvasGroup, getAlpha, setAlpha, 0, 0.5f).SetDelay(2).OnComplete([splashRef] {
    if (engine::SceneObject* s = splashRef.Get()) engine::Destroy(s);
    AppFacade::Instance().SendNotification(NotiConst::PRELOAD);
  });
}

}  // namespace host
