/*
 * Cuts a flat sprite list into rows of m_HCount frames and hands them out by facing. The setters
 * just mark the rows stale; HasRow and GetSprites check that mark and rebuild on demand, so
 * several setter calls in a row cost one rebuild.
 */
#include "scene/character_data.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace host {

// Nested so that it may name the private members for the registration below. These pointers bypass
// the setters and leave m_Built alone, so loaded values must be in place before the first row is
// cut.
struct CharacterData::Fields {
  static constexpr auto hCount = &CharacterData::m_HCount;
  static constexpr auto vCount = &CharacterData::m_VCount;
  static constexpr auto sprites = &CharacterData::m_Sprites;
};

HOST_REGISTER_COMPONENT(CharacterData, "CharacterData",
                        .Field("hCount", CharacterData::Fields::hCount)
                            .Field("vCount", CharacterData::Fields::vCount)
                            .Field("sprites", CharacterData::Fields::sprites));

// Writes after the rows were cut make them be cut again from the new values.
void CharacterData::set_hCount(int count) {
  m_HCount = count;
  m_Built = false;
}

void CharacterData::set_vCount(int count) {
  m_VCount = count;
  m_Built = false;
}

void CharacterData::set_sprites(SpriteList sprites) {
  m_Sprites = std::move(sprites);
  m_Built = false;
}

void CharacterData::BuildRows() {
  m_Dict.clear();
  m_Reported.clear();
  m_Built = true;
  if (m_HCount <= 0) return;
  const size_t h = static_cast<size_t>(m_HCount);
  for (int k = 0; k < m_VCount; ++k) {
    const size_t first = static_cast<size_t>(k) * h;
    // With 4 frames per row and 10 sprites, rows 0 and 1 are cut; row 2 would end at 12, so
    // cutting stops there.
    if (first + h > m_Sprites.size()) break;
    m_Dict.emplace(k, SpriteList(m_Sprites.begin() + static_cast<std::ptrdiff_t>(first),
                                 m_Sprites.begin() + static_cast<std::ptrdiff_t>(first + h)));
  }
}

bool CharacterData::HasRow(int dir) {
  if (!m_Built) BuildRows();
  return m_Dict.contains(dir);
}

// The reference points into m_Dict or to a shared empty list. A rebuild clears m_Dict, so don't
// keep it across a setter call.
const CharacterData::SpriteList& CharacterData::GetSprites(int dir) {
  static const SpriteList kNone;
  if (!m_Built) BuildRows();
  auto it = m_Dict.find(dir);
  if (it != m_Dict.end()) return it->second;
  if (std::find(m_Reported.begin(), m_Reported.end(), dir) == m_Reported.end()) {
    m_Reported.push_back(dir);
    const std::string owner = sceneObject() ? sceneObject()->name() : std::string();
    engine::Log::Warning("CharacterData '" + owner + "' has no frames for direction " + std::to_string(dir) + " (" +
                         std::to_string(m_Sprites.size()) + " sprites, " + std::to_string(m_HCount) + " x " +
                         std::to_string(m_VCount) + ")");
  }
  return kNone;
}

}  // namespace host
