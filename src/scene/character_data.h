// The walking frames of one character: `sprites` holds hCount frames per row, one row per
// facing (Status), row after row. Rows are cut on first use; a row that the list is too
// short to fill, or a facing past vCount, has no frames.
#pragma once

#include <map>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace host {

class CharacterData : public engine::Behaviour {
 public:
  using SpriteList = std::vector<engine::Ref<engine::Sprite>>;

  const char* TypeName() const override { return "CharacterData"; }

  int hCount() const { return m_HCount; }
  void set_hCount(int count);
  int vCount() const { return m_VCount; }
  void set_vCount(int count);
  const SpriteList& sprites() const { return m_Sprites; }
  void set_sprites(SpriteList sprites);

  // Row dir; empty when there is no such row (logged once per direction).
  const SpriteList& GetSprites(int dir);
  bool HasRow(int dir);

  struct Fields;

 private:
  void BuildRows();

  int m_HCount = 4;
  int m_VCount = 4;
  SpriteList m_Sprites;
  std::map<int, SpriteList> m_Dict;
  bool m_Built = false;
  std::vector<int> m_Reported;
};

}  // namespace host
