// Base of views: data set on a view is committed on its first frame, and at once after it.
#pragma once

#include <any>
#include <string_view>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace host {

class BaseView : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "BaseView"; }

  const std::any& Data() const { return mData; }
  virtual void SetData(std::any data);
  virtual void Invalidate();

  // The component T on the child at the path subnode, or null when the child is absent.
  template <class T>
  T* FindChild(std::string_view subnode) const {
    engine::Transform* child = transform()->Find(subnode);
    return child ? child->sceneObject()->GetComponent<T>() : nullptr;
  }
  // The same for a type known by its name (as TypeName gives it) or by its type_info; either
  // matches the component's own class exactly, not its bases.
  engine::Component* FindChild(std::string_view subnode, std::string_view typeName) const;
  engine::Component* FindChild(std::string_view subnode, const std::type_info& type) const;

 protected:
  void Start() override;
  void OnDestroy() override {}
  virtual void CommitData() {}
  virtual void OnValidate();

  std::any mData;
  bool mIsStart = false;
  bool mInvalidate = false;
};

}  // namespace host
