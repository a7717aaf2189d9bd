// UIItemRenderer: the script-driven row of a list. On its first frame it commits pending
// data and then calls onStart(row); each commit calls onCommit(row, data); destruction
// calls onDestroy(row). eventHandler is kept for scripts and never called here.
#pragma once

#include "lua/bridge/lua_function.h"
#include "ui/ui_base_behaviour.h"

namespace host {

class UIItemRenderer : public UIBaseBehaviour {
 public:
  const char* TypeName() const override { return "UIItemRenderer"; }

  luab::LuaFunction eventHandler;
  luab::LuaFunction onStart;
  luab::LuaFunction onCommit;
  luab::LuaFunction onDestroy;

 protected:
  void Start() override;
  void OnDestroy() override;
  void CommitData() override;
};

}  // namespace host
