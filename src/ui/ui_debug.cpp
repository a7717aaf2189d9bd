/*
 * Keeps a process-wide list of text lines and paints it through the immediate-mode GUI. Logging
 * splits text into lines, trims the list and makes sure a drawing component exists; that component
 * registers with the GUI while enabled and reads the shared list on each draw. The list, the
 * instance reference and the line drawer are function-local statics, built on first use, so
 * logging works however early it is called.
 */
#include "ui/ui_debug.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/gui.h"

namespace host {

HOST_REGISTER_COMPONENT(UIDebug, "UIDebug", );

namespace {

std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

engine::Ref<UIDebug>& Instance() {
  static engine::Ref<UIDebug> instance;
  return instance;
}

UIDebug::LineDrawer& Drawer() {
  static UIDebug::LineDrawer drawer;
  return drawer;
}

constexpr engine::Color kRed{1, 0, 0, 1};

}  // namespace

void UIDebug::Log(std::string_view s) {
  if (s.empty()) return;
  size_t start = 0;
  while (true) {
    // "a\n\nb" becomes "a", "" and "b"; text ending in a line feed adds an empty last line.
    size_t feed = s.find('\n', start);
    if (feed == std::string_view::npos) {
      AddLine(std::string(s.substr(start)));
      return;
    }
    AddLine(std::string(s.substr(start, feed - start)));
    start = feed + 1;
  }
}

void UIDebug::Clear() { Lines().clear(); }

void UIDebug::AddLine(std::string line) {
  auto& lines = Lines();
  // Tested before the push: with 20 lines none is dropped and the list grows to 21, and from then
  // on each new line replaces the oldest.
  if (lines.size() > kMaxLinesBeforeAdd) lines.erase(lines.begin());
  lines.push_back(std::move(line));
  CreateInstance();
}

void UIDebug::CreateInstance() {
  if (Instance()) return;
  // Lines logged before the engine runs are kept and shown once an object can exist.
  if (!engine::Engine::TryGet()) return;
  auto* object = engine::SceneObject::Create("UIDebug");
  Instance() = object->AddComponent<UIDebug>();
}

const std::vector<std::string>& UIDebug::lines() { return Lines(); }
UIDebug* UIDebug::instance() { return Instance().Get(); }

void UIDebug::SetLineDrawer(LineDrawer drawer) { Drawer() = std::move(drawer); }

void UIDebug::DrawBounds(const engine::Bounds& b) {
  const LineDrawer& draw = Drawer();
  // An empty std::function cannot be called, so installing one switches the outline off.
  if (!draw) return;
  const engine::Vector3 min = b.min(), max = b.max();
  const float z = b.center.z;
  draw({min.x, min.y, z}, {max.x, min.y, z}, kRed);
  draw({min.x, min.y, z}, {min.x, max.y, z}, kRed);
  draw({max.x, min.y, z}, {max.x, max.y, z}, kRed);
  draw({min.x, max.y, z}, {max.x, max.y, z}, kRed);
}

void UIDebug::OnEnable() { engine::Gui::Register(this); }
void UIDebug::OnDisable() { engine::Gui::Unregister(this); }

void UIDebug::OnGUI() {
  // Each line twice, the second copy one unit up and left, so it reads on any background.
  engine::Rect rect(5, 5, 1000, 22);
  for (const std::string& line : Lines()) {
    engine::Gui::set_color(kRed);
    engine::Gui::Label(rect, line);
    rect.x -= 1;
    rect.y -= 1;
    engine::Gui::set_color(kRed);
    engine::Gui::Label(rect, line);
    rect.x += 1;
    rect.y += 18;
  }
}

}  // namespace host
