// Bindings of the engine services that scripts drive: tweens and sequences, the
// armature runtime and the camera rig.
//
//   TweenService.Fade(group, 0, 0.5):SetDelay(1):OnComplete(function() ... end)
//   armature.animation:Play("attack", 1)
//   armature:AddEventListener("complete", function(type, event) ... end)
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/ui_rect.h"
#include "engine/services/armature/armature_component.h"
#include "engine/services/armature/armature_event.h"
#include "engine/services/armature/armature_factory.h"
#include "engine/services/camera_rig/camera_brain.h"
#include "engine/services/camera_rig/confiner_2d.h"
#include "engine/services/camera_rig/virtual_camera.h"
#include "engine/services/tween/ease.h"
#include "engine/services/tween/sequence.h"
#include "engine/services/tween/tween.h"
#include "engine/services/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/world/camera.h"
#include "engine/world/collider_2d.h"
#include "engine/world/sprite_renderer.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

namespace {

using engine::ArmatureComponent;
using engine::Ease;
using engine::Object;
using engine::Ref;
using engine::Sequence;
using engine::Tween;
using engine::TweenService;
using engine::Vector2;
using engine::Vector3;

constexpr Ease kEases[] = {Ease::Linear,   Ease::InSine,     Ease::OutSine,  Ease::InOutSine, Ease::InQuad,
                           Ease::OutQuad,  Ease::InOutQuad,  Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,
                           Ease::InBack,   Ease::OutBack,    Ease::InOutBack};

Ease EaseOf(int value) {
  for (Ease e : kEases)
    if (static_cast<int>(e) == value) return e;
  throw luab::ArgError(2, "unknown ease " + std::to_string(value));
}

Ease EaseOf(const std::string& name) {
  if (auto e = engine::EaseFromName(name)) return *e;
  throw luab::ArgError(2, "unknown ease '" + name + "'");
}

// A fade of whatever alpha the target has: a canvas group's, a graphic's colour or a
// sprite renderer's colour. The accessors hold the target weakly.
Tween FadeOf(Object* target, float endAlpha, float duration) {
  if (auto* group = dynamic_cast<engine::CanvasGroup*>(target)) {
    Ref<engine::CanvasGroup> ref(group);
    return TweenService::Fade(
        group, [ref] { return ref ? ref->alpha() : 0.0f; },
        [ref](float a) {
          if (ref) ref->set_alpha(a);
        },
        endAlpha, duration);
  }
  if (auto* graphic = dynamic_cast<engine::Graphic*>(target)) {
    Ref<engine::Graphic> ref(graphic);
    return TweenService::Fade(
        graphic, [ref] { return ref ? ref->color().a : 0.0f; },
        [ref](float a) {
          if (!ref) return;
          engine::Color c = ref->color();
          c.a = a;
          ref->set_color(c);
        },
        endAlpha, duration);
  }
  if (auto* renderer = dynamic_cast<engine::SpriteRenderer*>(target)) {
    Ref<engine::SpriteRenderer> ref(renderer);
    return TweenService::Fade(
        renderer, [ref] { return ref ? ref->color().a : 0.0f; },
        [ref](float a) {
          if (ref) ref->set_alpha(a);
        },
        endAlpha, duration);
  }
  throw luab::ArgError(1, std::string("CanvasGroup, Graphic or SpriteRenderer expected, got ") +
                              (target ? target->TypeName() : "nil"));
}

// What scripts hold of an armature's playback: the component, weakly.
class ArmatureAnimationHandle {
 public:
  explicit ArmatureAnimationHandle(ArmatureComponent* owner) : mOwner(owner) {}
  engine::ArmatureAnimation& get() const {
    ArmatureComponent* owner = mOwner.Get();
    if (!owner) throw luab::Error("attempt to use the animation of a destroyed ArmatureComponent");
    return owner->animation();
  }

 private:
  Ref<ArmatureComponent> mOwner;
};

// An armature event as scripts keep it: the component by weak handle.
struct ArmatureEventRecord {
  std::string type;
  std::string animationName;
  Ref<ArmatureComponent> armature;
};

}  // namespace

HOST_LUA_BINDING(EngineTweens, luab::kBindEngineBase) {
  luab::Class<Tween>(L, "Tween")
      .Method("SetDelay", &Tween::SetDelay)
      .Method("SetEase", [](Tween& t, int ease) -> Tween& { return t.SetEase(EaseOf(ease)); })
      .Method("SetEase", [](Tween& t, std::string ease) -> Tween& { return t.SetEase(EaseOf(ease)); })
      .Method("SetUnscaledTime", [](Tween& t) -> Tween& { return t.SetUnscaledTime(); })
      .Method("SetUnscaledTime", &Tween::SetUnscaledTime)
      .Method("OnComplete", &Tween::OnComplete)
      .Method("Kill", [](Tween& t) { t.Kill(); })
      .Method("Kill", &Tween::Kill)
      .Method("IsActive", &Tween::IsActive)
      .Property("duration", &Tween::duration);

  luab::Class<Sequence, Tween>(L, "Sequence")
      .Method("Append", &Sequence::Append)
      .Method("Join", &Sequence::Join)
      .Method("Insert", &Sequence::Insert)
      .Method("AppendInterval", &Sequence::AppendInterval)
      .Method("AppendCallback", &Sequence::AppendCallback)
      .Method("InsertCallback", &Sequence::InsertCallback);

  luab::Module ease(L, "Ease");
  for (Ease e : kEases) ease.Constant(engine::EaseName(e), static_cast<int>(e));

  luab::Module(L, "TweenService")
      .Function("Fade", &FadeOf)
      .Function("AnchorPos", [](engine::UiRect& r, Vector2 end, float duration) {
        return TweenService::AnchorPos(&r, end, duration);
      })
      .Function("AnchorPosX", [](engine::UiRect& r, float end, float duration) {
        return TweenService::AnchorPosX(&r, end, duration);
      })
      .Function("AnchorPosY", [](engine::UiRect& r, float end, float duration) {
        return TweenService::AnchorPosY(&r, end, duration);
      })
      .Function("LocalMove", [](engine::Transform& t, Vector3 end, float duration) {
        return TweenService::LocalMove(&t, end, duration);
      })
      // A tween of a script value: getter() gives the value, setter(v) shows it.
      .Function("To",
                [](Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                   float duration) {
                  if (!getter) throw luab::ArgError(2, "function", "nil");
                  if (!setter) throw luab::ArgError(3, "function", "nil");
                  return TweenService::To<float>(target, std::move(getter), std::move(setter), end, duration);
                })
      .Function("DelayedCall", &TweenService::DelayedCall)
      .Function("NewSequence", &TweenService::NewSequence)
      .Function("Kill", [](Object* target) { return TweenService::Kill(target); })
      .Function("Kill", &TweenService::Kill)
      .Function("KillAll", [] { TweenService::KillAll(); })
      .Function("KillAll", &TweenService::KillAll)
      .Function("ActiveCount", &TweenService::ActiveCount);
}

HOST_LUA_BINDING(EngineArmatureValues, luab::kBindEngineBase) {
  using H = ArmatureAnimationHandle;
  luab::Class<H>(L, "ArmatureAnimation")
      .Method("Play", [](H& h) { return h.get().Play(); })
      .Method("Play", [](H& h, std::string name) { return h.get().Play(name); })
      .Method("Play", [](H& h, std::string name, int playTimes) { return h.get().Play(name, playTimes); })
      .Method("Stop", [](H& h) { h.get().Stop(); })
      .Method("Stop", [](H& h, std::string name) { h.get().Stop(name); })
      .Method("HasAnimation", [](H& h, std::string name) { return h.get().HasAnimation(name); })
      .Property("isPlaying", [](H& h) { return h.get().isPlaying(); })
      .Property("isCompleted", [](H& h) { return h.get().isCompleted(); })
      .Property("lastAnimationName", [](H& h) { return h.get().lastAnimationName(); })
      .Property("currentTime", [](H& h) { return h.get().currentTime(); })
      .Property("currentPlayTimes", [](H& h) { return h.get().currentPlayTimes(); })
      .Property("playTimes", [](H& h) { return h.get().playTimes(); })
      .Property("timeScale", [](H& h) { return h.get().timeScale; }, [](H& h, float s) { h.get().timeScale = s; });

  luab::Class<ArmatureEventRecord>(L, "ArmatureEvent")
      .ReadOnlyField("type", &ArmatureEventRecord::type)
      .ReadOnlyField("animationName", &ArmatureEventRecord::animationName)
      .ReadOnlyField("armature", &ArmatureEventRecord::armature);

  using engine::ArmatureFactory;
  luab::Module(L, "ArmatureFactory")
      .Function("ParseArmatureData",
                [](std::string json) { return ArmatureFactory::Shared().ParseArmatureData(json) != nullptr; })
      .Function("ParseArmatureData",
                [](std::string json, std::string name) {
                  return ArmatureFactory::Shared().ParseArmatureData(json, name) != nullptr;
                })
      .Function("ParseTextureAtlasData",
                [](std::string json) { return ArmatureFactory::Shared().ParseTextureAtlasData(json) != nullptr; })
      .Function("ParseTextureAtlasData",
                [](std::string json, std::string name) {
                  return ArmatureFactory::Shared().ParseTextureAtlasData(json, name) != nullptr;
                })
      .Function("HasArmatureData",
                [](std::string name) { return ArmatureFactory::Shared().GetArmatureData(name) != nullptr; })
      .Function("RemoveArmatureData", [](std::string name) { ArmatureFactory::Shared().RemoveArmatureData(name); })
      .Function("RemoveArmatureData",
                [](std::string name, bool dispose) { ArmatureFactory::Shared().RemoveArmatureData(name, dispose); })
      .Function("BuildArmatureComponent", [](std::string name, engine::SceneObject* object) {
        return ArmatureFactory::Shared().BuildArmatureComponent(name, object);
      });
}

HOST_LUA_BINDING(EngineServiceBehaviours, luab::kBindEngineLeaf) {
  using engine::Behaviour;
  luab::Class<ArmatureComponent, Behaviour>(L, "ArmatureComponent")
      .Field("armatureName", &ArmatureComponent::armatureName)
      .Field("animationName", &ArmatureComponent::animationName)
      .Property("animation", [](ArmatureComponent& a) { return ArmatureAnimationHandle(&a); })
      // The listener gets the event type and the event.
      .Method("AddEventListener",
              [](ArmatureComponent& a, std::string type, luab::LuaFunction fn) {
                if (!fn) throw luab::ArgError(3, "function", "nil");
                return a.AddEventListener(type, [fn](const engine::ArmatureEvent& e) {
                  fn.Call(e.type, ArmatureEventRecord{e.type, e.animationName, Ref<ArmatureComponent>(e.armature)});
                });
              })
      .Method("RemoveEventListener", &ArmatureComponent::RemoveEventListener)
      .Method("HasEventListener", &ArmatureComponent::HasEventListener);

  using engine::VirtualCamera;
  luab::Class<VirtualCamera, Behaviour>(L, "VirtualCamera")
      .Property("follow", &VirtualCamera::follow, &VirtualCamera::set_follow)
      .Property("lensOrthographicSize", &VirtualCamera::lensOrthographicSize, &VirtualCamera::set_lensOrthographicSize)
      .Property("priority", &VirtualCamera::priority, &VirtualCamera::set_priority)
      .Method("UpdateState", &VirtualCamera::UpdateState)
      .Static("Active", &VirtualCamera::Active);

  using engine::Confiner2D;
  luab::Class<Confiner2D, Behaviour>(L, "Confiner2D")
      .Property("boundingShape2D", &Confiner2D::boundingShape2D, &Confiner2D::set_boundingShape2D)
      .Method("Confine", &Confiner2D::Confine);

  using engine::CameraBrain;
  luab::Class<CameraBrain, Behaviour>(L, "CameraBrain")
      .Property("outputCamera", &CameraBrain::outputCamera)
      .Property("activeVirtualCamera", &CameraBrain::activeVirtualCamera)
      .Method("ManualUpdate", &CameraBrain::ManualUpdate);
}
