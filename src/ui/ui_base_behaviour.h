// UIBaseBehaviour: the base of data-driven widgets. It holds one data value and commits it
// to the view (CommitData) once the widget has started: a value set before the first
// frame is committed once, on that frame, however often it was set; after it, each set
// commits at once.
#pragma once

#include "engine/core/component.h"
#include "ui/lua_value.h"

namespace host {

class UIBaseBehaviour : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIBaseBehaviour"; }

  // Marks a commit pending; a started widget commits at once.
  virtual void Invalidate();
  // Commits when a commit is pending.
  virtual void OnValidate();
  virtual void set_Data(LuaValue data);
  virtual const LuaValue& Data() const { return mData; }

 protected:
  void Start() override;
  void OnDestroy() override {}
  // Pushes mData into the view; subclasses fill it in.
  virtual void CommitData() {}

  LuaValue mData;
  bool mIsStart = false;
  bool mInvalidate = false;
};

}  // namespace host
