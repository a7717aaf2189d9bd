#include "ui/ui_image_animation.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"

namespace host {

struct UIImageAnimation::Fields {
  static constexpr auto texture = &UIImageAnimation::m_Texture;
  static constexpr auto hCount = &UIImageAnimation::m_HCount;
  static constexpr auto vCount = &UIImageAnimation::m_VCount;
  static constexpr auto fps = &UIImageAnimation::m_FPS;
  static constexpr auto direction = &UIImageAnimation::m_Direction;
  static constexpr auto loop = &UIImageAnimation::m_Loop;
  static constexpr auto isPlay = &UIImageAnimation::m_IsPlay;
};

HOST_REGISTER_COMPONENT(UIImageAnimation, "UIImageAnimation",
                        .Field("m_Texture", UIImageAnimation::Fields::texture)
                            .Field("m_HCount", UIImageAnimation::Fields::hCount)
                            .Field("m_VCount", UIImageAnimation::Fields::vCount)
                            .Field("m_FPS", UIImageAnimation::Fields::fps)
                            .Field("m_Direction", UIImageAnimation::Fields::direction)
                            .Field("m_Loop", UIImageAnimation::Fields::loop)
                            .Field("m_IsPlay", UIImageAnimation::Fields::isPlay));

void UIImageAnimation::set_texture(engine::Texture* texture) {
  m_Texture = texture;
  RebuildTexture();
}

void UIImageAnimation::set_hCount(int count) {
  m_HCount = count;
  RebuildAll();
}

void UIImageAnimation::set_vCount(int count) {
  m_VCount = count;
  RebuildAll();
}

void UIImageAnimation::set_fps(int fps) {
  m_FPS = fps;
  RebuildData();
}

void UIImageAnimation::set_dir(int direction) {
  m_Direction = direction;
  RebuildRect();
}

void UIImageAnimation::RebuildData() {
  m_HStep = 1.0f / static_cast<float>(m_HCount);
  m_VStep = 1.0f / static_cast<float>(m_VCount);
  m_FStep = 1.0f / static_cast<float>(m_FPS);
}

engine::RawImage* UIImageAnimation::TakeImage() {
  if (!m_Image && sceneObject()) {
    m_Image = sceneObject()->GetComponent<engine::RawImage>();
    if (engine::RawImage* image = m_Image.Get()) m_UVRect = image->uvRect();
  }
  return m_Image.Get();
}

void UIImageAnimation::RebuildRect() {
  m_Index = 0;
  m_DeltaTime = 0;
  engine::RawImage* image = TakeImage();
  m_UVRect.width = m_HStep;
  m_UVRect.height = m_VStep;
  m_UVRect.x = m_HStep * static_cast<float>(m_Index);
  m_UVRect.y = m_VStep * static_cast<float>(m_Direction);
  if (image) image->set_uvRect(m_UVRect);
}

void UIImageAnimation::RebuildTexture() {
  engine::RawImage* image = TakeImage();
  if (!image) return;
  image->set_texture(m_Texture.Get());
  engine::Texture* texture = m_Texture.Get();
  if (!texture) return;
  // One cell in texels; a count of zero or less would divide by zero, so the size stays.
  if (engine::UiRect* rect = image->rectTransform(); rect && m_HCount > 0 && m_VCount > 0)
    rect->set_sizeDelta({static_cast<float>(texture->width() / m_HCount),
                         static_cast<float>(texture->height() / m_VCount)});
  m_Index = 0;
  ShowCell(0);
}

void UIImageAnimation::RebuildAll() {
  RebuildData();
  RebuildRect();
  RebuildTexture();
}

void UIImageAnimation::Start() { RebuildAll(); }

void UIImageAnimation::Update() {
  if (!m_Texture || m_FPS <= 0 || !m_IsPlay) return;
  m_DeltaTime += engine::Engine::Get().time().deltaTime;
  if (m_DeltaTime < m_FStep) return;
  m_DeltaTime -= m_FStep;
  ++m_Index;
  if (m_Index < m_HCount) {
    ShowCell(m_Index);
    return;
  }
  int runsLeft = m_Loop;
  if (runsLeft > 0) {
    --m_Loop;
    --runsLeft;
  }
  if (runsLeft != 0) {
    m_Index = 0;
    ShowCell(0);
    return;
  }
  // The last cell stays on screen and the index stays at the cell count.
  m_IsPlay = false;
  if (onComplete) onComplete.Call();
}

void UIImageAnimation::ShowCell(int index) {
  m_UVRect.x = static_cast<float>(index) * m_HStep;
  if (engine::RawImage* image = m_Image.Get()) image->set_uvRect(m_UVRect);
}

}  // namespace host
