// Registration of a component type that derives from a registered engine component and
// keeps its base's serialised fields: loading reads the base type's fields first, then
// its own; saving writes both. The base is looked up when a template is read, so the order
// in which the two registrations run at start-up does not matter.
//
//   HOST_REGISTER_INHERITED_COMPONENT(host::UIScrollRect, "UIScrollRect", "ScrollRect", )
#pragma once

#include <string>

#include "engine/core/component_registry.h"

namespace host {

template <class T>
engine::ComponentType InheritFields(engine::ComponentType own, std::string baseName) {
  auto read = own.read;
  auto write = own.write;
  own.read = [baseName, read](engine::Component& c, const engine::Json& j, engine::LoadContext& ctx) {
    if (const engine::ComponentType* base = engine::ComponentRegistry::Instance().Find(baseName)) base->read(c, j, ctx);
    read(c, j, ctx);
  };
  own.write = [baseName, write](const engine::Component& c, engine::Json& j, const engine::SaveContext& ctx) {
    if (const engine::ComponentType* base = engine::ComponentRegistry::Instance().Find(baseName)) base->write(c, j, ctx);
    write(c, j, ctx);
  };
  return own;
}

}  // namespace host

#define HOST_REGISTER_INHERITED_COMPONENT(Type, Name, BaseName, ...)                                \
  static const ::engine::detail::ComponentRegistrar HOST_REGISTRY_CAT(kRegistrar_, __LINE__)(     \
      ::host::InheritFields<Type>(::engine::ComponentFields<Type>() __VA_ARGS__.Build(Name), BaseName))
