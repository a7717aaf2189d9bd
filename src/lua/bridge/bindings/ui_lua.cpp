// Bindings of the UI's drawing side: graphics (images, raw images, texts), canvases,
// canvas groups and scalers, masks, raycasters and the screen-point conversions.
#include <string>

#include "engine/core/ui_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/bindings/enum_table.h"
#include "lua/bridge/lua_class.h"

namespace {

using engine::Behaviour;
using engine::Component;
using engine::UiRect;
using engine::Vector2;
using engine::Vector3;

}  // namespace

// Holds the UI classes that derive directly from Behaviour, plus the RectTransformUtility
// functions. Image, RawImage and Text derive from Graphic and are therefore kept in
// EngineUiGraphics, under another phase, and not next to their base here.
HOST_LUA_BINDING(EngineUiBehaviours, luab::kBindEngineLeaf) {
  using engine::Canvas;
  using engine::CanvasGroup;
  using engine::CanvasScaler;
  using engine::Graphic;

  // Members bound here are shared by the classes that name Graphic as their base, so Image,
  // RawImage and Text don't bind color or material again. rectTransform and canvas have getters
  // only, so a script can't move a graphic to another canvas by assigning them. The SetNativeSize
  // lambda returns nothing to the script.
  luab::Class<Graphic, Behaviour>(L, "Graphic")
      .Property("color", &Graphic::color, &Graphic::set_color)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::set_raycastTarget)
      .Property("material", &Graphic::material, &Graphic::set_material)
      .Property("rectTransform", &Graphic::rectTransform)
      .Property("canvas", &Graphic::canvas)
      .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
      .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
      .Method("SetAllDirty", &Graphic::SetAllDirty)
      .Method("SetNativeSize", [](Graphic& g) { g.SetNativeSize(); });

  // A script chooses the camera through worldCamera, while eventCamera, rootCanvas and
  // isRootCanvas can only be read. ForceUpdateCanvases is bound with Static because it takes no
  // canvas: it is called on the class and not on an instance.
  luab::Class<Canvas, Behaviour>(L, "Canvas")
      .Property("renderMode", &Canvas::renderMode, &Canvas::set_renderMode)
      .Property("worldCamera", &Canvas::worldCamera, &Canvas::set_worldCamera)
      .Property("planeDistance", &Canvas::planeDistance, &Canvas::set_planeDistance)
      .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::set_sortingOrder)
      .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::set_overrideSorting)
      .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::set_scaleFactor)
      .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::set_referencePixelsPerUnit)
      .Property("isRootCanvas", &Canvas::isRootCanvas)
      .Property("rootCanvas", &Canvas::rootCanvas)
      .Property("eventCamera", &Canvas::eventCamera)
      .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);
  // The enum is declared in the engine namespace, not inside Canvas; the dotted name groups it
  // with the class for scripts. The names are spelled out by hand, so a new render mode needs its
  // own row before scripts can use it.
  luab::BindEnum<engine::RenderMode>(L, "Canvas.RenderMode",
                                     {{"ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay},
                                      {"ScreenSpaceCamera", engine::RenderMode::ScreenSpaceCamera},
                                      {"WorldSpace", engine::RenderMode::WorldSpace}});

  // A script writes alpha, the group's own value, and can only read effectiveAlpha. Keep the two
  // apart when fading: reading effectiveAlpha and writing it back to alpha mixes two different
  // values.
  luab::Class<CanvasGroup, Behaviour>(L, "CanvasGroup")
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha)
      .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::set_interactable)
      .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::set_blocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::set_ignoreParentGroups)
      .Property("effectiveAlpha", &CanvasGroup::effectiveAlpha);

  // Both this class and Canvas have scaleFactor and referencePixelsPerUnit, each bound to its own
  // class's accessors. Assigning scaleFactor on a scaler therefore calls
  // CanvasScaler::set_scaleFactor, not the setter of the canvas. ComputeScaleFactor and Apply are
  // exposed as separate calls, so a script can ask for the factor without calling Apply itself.
  luab::Class<CanvasScaler, Behaviour>(L, "CanvasScaler")
      .Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::set_uiScaleMode)
      .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::set_scaleFactor)
      .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::set_referenceResolution)
      .Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::set_screenMatchMode)
      .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::set_matchWidthOrHeight)
      .Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
                &CanvasScaler::set_referencePixelsPerUnit)
      .Property("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI, &CanvasScaler::set_defaultSpriteDPI)
      .Method("ComputeScaleFactor", &CanvasScaler::ComputeScaleFactor)
      .Method("Apply", &CanvasScaler::Apply);
  // Values for uiScaleMode. Unlike the render modes, this enum is nested in its C++ class too, so
  // the script name follows the C++ one.
  luab::BindEnum<CanvasScaler::ScaleMode>(L, "CanvasScaler.ScaleMode",
                                          {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                           {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                                           {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize}});
  // Values for screenMatchMode, which is a separate setting from uiScaleMode; the two enums are
  // not interchangeable.
  luab::BindEnum<CanvasScaler::ScreenMatchMode>(
      L, "CanvasScaler.ScreenMatchMode",
      {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
       {"Expand", CanvasScaler::ScreenMatchMode::Expand},
       {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});

  // Only the switch for showing the mask's own graphic is added here; whatever else a script can
  // do with a mask comes from Behaviour.
  luab::Class<engine::Mask, Behaviour>(L, "Mask")
      .Property("showMaskGraphic", &engine::Mask::showMaskGraphic, &engine::Mask::set_showMaskGraphic);
  // Bound with no members of its own. The registration still gives the class a script type of its
  // own, with Behaviour as its base.
  luab::Class<engine::RectMask2D, Behaviour>(L, "RectMask2D");
  // Both properties have getters only, so a script can find out which canvas and camera a
  // raycaster works with but can't assign others through it.
  luab::Class<engine::GraphicRaycaster, Behaviour>(L, "GraphicRaycaster")
      .Property("canvas", &engine::GraphicRaycaster::canvas)
      .Property("eventCamera", &engine::GraphicRaycaster::eventCamera);

  using engine::RectTransformUtility;
  // A module rather than a class, since these functions are called without an instance. The first
  // two need lambdas because their C++ versions deliver the point through a reference parameter;
  // the last two are bound directly.
  luab::Module(L, "RectTransformUtility")
      // Returns whether the point could be mapped, and the point.
      .Function("ScreenPointToLocalPointInRectangle",
                [](UiRect* rect, Vector2 screen, Component* camera) {
                  // Receives the mapped point: the C++ function takes it by reference and uses its
                  // return value for success.
                  Vector2 local;
                  bool ok = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local);
                  // The flag comes first and the point second. The point is handed back even when
                  // the flag is false, so a script has to test the first result before it uses the
                  // second.
                  return std::tuple<bool, Vector2>(ok, local);
                })
      .Function("ScreenPointToWorldPointInRectangle",
                [](UiRect* rect, Vector2 screen, Component* camera) {
                  // The same pattern as in the local version, but the result is a Vector3, since a
                  // world point also has a depth.
                  Vector3 world;
                  bool ok = RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, screen, camera, world);
                  // Keeps the order of the local version, flag and then point, so scripts can
                  // handle both functions alike.
                  return std::tuple<bool, Vector3>(ok, world);
                })
      .Function("RectangleContainsScreenPoint", &RectTransformUtility::RectangleContainsScreenPoint)
      .Function("WorldToScreenPoint", &RectTransformUtility::WorldToScreenPoint);
}

// These three classes extend Graphic, which is bound under kBindEngineLeaf; this binding uses
// another phase, kBindEngineDeep, for the next level of the hierarchy.
HOST_LUA_BINDING(EngineUiGraphics, luab::kBindEngineDeep) {
  using engine::Graphic;
  using engine::Image;
  using engine::RawImage;
  using engine::Text;

  // The fill settings are independent properties: assigning fillAmount calls only its own setter
  // and leaves type as it is, so a script that wants a filled image sets type as well.
  // pixelsPerUnit has no setter.
  luab::Class<Image, Graphic>(L, "Image")
      .Property("sprite", &Image::sprite, &Image::set_sprite)
      .Property("type", &Image::type, &Image::set_type)
      .Property("fillMethod", &Image::fillMethod, &Image::set_fillMethod)
      .Property("fillAmount", &Image::fillAmount, &Image::set_fillAmount)
      .Property("fillOrigin", &Image::fillOrigin, &Image::set_fillOrigin)
      .Property("fillClockwise", &Image::fillClockwise, &Image::set_fillClockwise)
      .Property("preserveAspect", &Image::preserveAspect, &Image::set_preserveAspect)
      .Property("pixelsPerUnit", &Image::pixelsPerUnit);
  // Values for the type property of Image.
  luab::BindEnum<Image::Type>(L, "Image.Type",
                              {{"Simple", Image::Type::Simple},
                               {"Sliced", Image::Type::Sliced},
                               {"Tiled", Image::Type::Tiled},
                               {"Filled", Image::Type::Filled}});
  // Values for fillMethod. fillOrigin has no enum bound beside it here.
  luab::BindEnum<Image::FillMethod>(L, "Image.FillMethod",
                                    {{"Horizontal", Image::FillMethod::Horizontal},
                                     {"Vertical", Image::FillMethod::Vertical},
                                     {"Radial90", Image::FillMethod::Radial90},
                                     {"Radial180", Image::FillMethod::Radial180},
                                     {"Radial360", Image::FillMethod::Radial360}});

  // Takes a texture where Image takes a sprite, with uvRect as a separate property. Color,
  // material and the dirty calls come from Graphic.
  luab::Class<RawImage, Graphic>(L, "RawImage")
      .Property("texture", &RawImage::texture, &RawImage::set_texture)
      .Property("uvRect", &RawImage::uvRect, &RawImage::set_uvRect);

  // preferredWidth and preferredHeight have getters only: a script reads them, for example to size
  // a box around the text, and changes them indirectly through properties such as text or
  // fontSize.
  luab::Class<Text, Graphic>(L, "Text")
      .Property("text", &Text::text, &Text::set_text)
      .Property("fontSize", &Text::fontSize, &Text::set_fontSize)
      .Property("fontStyle", &Text::fontStyle, &Text::set_fontStyle)
      .Property("alignment", &Text::alignment, &Text::set_alignment)
      .Property("lineSpacing", &Text::lineSpacing, &Text::set_lineSpacing)
      .Property("supportRichText", &Text::supportRichText, &Text::set_supportRichText)
      .Property("preferredWidth", &Text::preferredWidth)
      .Property("preferredHeight", &Text::preferredHeight);
  // Bold and italic together is an entry of its own, so a script passes BoldAndItalic and doesn't
  // add up the two single styles.
  luab::BindEnum<engine::FontStyle>(L, "Text.FontStyle",
                                    {{"Normal", engine::FontStyle::Normal},
                                     {"Bold", engine::FontStyle::Bold},
                                     {"Italic", engine::FontStyle::Italic},
                                     {"BoldAndItalic", engine::FontStyle::BoldAndItalic}});
  using engine::TextAnchor;
  // Values for alignment, under the script name Anchor although the C++ type is TextAnchor. The
  // nine rows are the three heights, Upper, Middle and Lower, each combined with Left, Center and
  // Right.
  luab::BindEnum<TextAnchor>(L, "Text.Anchor",
                             {{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
}
