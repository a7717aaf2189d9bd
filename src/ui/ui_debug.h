// The on-screen debug log: the last 21 lines logged, drawn in the top-left corner of the
// screen by the immediate-mode GUI. The lines live for the whole process; the drawing
// object is made on the first line logged and again after a scene load took it away.
#pragma once

#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/on_gui.h"
#include "engine/world/bounds.h"

namespace host {

class UIDebug final : public engine::Behaviour, public engine::IOnGui {
 public:
  const char* TypeName() const override { return "UIDebug"; }

  // Lines beyond this many push out the oldest one before a new one is added.
  static constexpr size_t kMaxLinesBeforeAdd = 20;

  // Adds every piece of s between line feeds as a line (empty pieces too); nothing for an
  // empty s.
  static void Log(std::string_view s);
  static void Log(const char* s) {
    if (s) Log(std::string_view(s));
  }
  // One line of the elements' text forms joined by ", ", line feeds kept.
  template <class... T>
    requires(sizeof...(T) != 1 || (!std::is_convertible_v<const T&, std::string_view> && ...))
  static void Log(const T&... objs) {
    std::string line;
    bool first = true;
    ((AppendElement(line, first, objs)), ...);
    AddLine(std::move(line));
  }
  static void Clear();

  // Draws the x-y outline of b as four red lines at the depth of its centre through the
  // line drawer, when one is installed (the editor's scene view; nothing here by default).
  static void DrawBounds(const engine::Bounds& b);
  using LineDrawer = std::function<void(engine::Vector3 from, engine::Vector3 to, engine::Color color)>;
  static void SetLineDrawer(LineDrawer drawer);

  // Makes the drawing object "UIDebug" when there is none (or it was destroyed).
  static void CreateInstance();

  static const std::vector<std::string>& lines();
  static UIDebug* instance();

  void OnGUI() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void AddLine(std::string line);

  static void AppendText(std::string& out, std::string_view s) { out += s; }
  static void AppendText(std::string& out, const char* s) { out += s ? s : "null"; }
  static void AppendText(std::string& out, const std::string& s) { out += s; }
  static void AppendText(std::string& out, bool b) { out += b ? "True" : "False"; }
  static void AppendText(std::string& out, std::nullptr_t) { out += "null"; }
  static void AppendText(std::string& out, const engine::Object* o) { out += o ? o->name() : "null"; }
  template <class N>
    requires std::is_arithmetic_v<N>
  static void AppendText(std::string& out, N n) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, ec == std::errc() ? end : buf);
  }
  template <class T>
  static void AppendElement(std::string& out, bool& first, const T& value) {
    if (!first) out += ", ";
    first = false;
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>)
      AppendText(out, static_cast<const engine::Object*>(value));
    else
      AppendText(out, value);
  }
};

}  // namespace host
