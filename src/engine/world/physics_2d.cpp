#include "engine/world/physics_2d.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/core/engine.h"
#include "engine/world/collider_2d.h"
#include "engine/world/trigger_handler_2d.h"

namespace engine {

namespace {

struct Pair {
  uint64_t key;
  Ref<Collider2D> a, b;  // a has the smaller instance id
  bool entered = false;
};

struct State {
  // Colliders enabled on active objects. Each leaves in its OnDisable, which always runs
  // before the collider is destroyed, so the pointers here are live.
  std::vector<Collider2D*> colliders;
  std::vector<Pair> pairs;  // sorted by key
  // Alive while the running engine holds the detection hook; a new engine gets a new one.
  std::weak_ptr<int> hookToken;
};

State& state() {
  static State s;
  return s;
}

uint64_t KeyOf(const Collider2D* a, const Collider2D* b) {
  auto x = static_cast<uint32_t>(a->GetInstanceID()), y = static_cast<uint32_t>(b->GetInstanceID());
  if (x > y) std::swap(x, y);
  return (static_cast<uint64_t>(x) << 32) | y;
}

Pair* FindPair(uint64_t key) {
  auto& pairs = state().pairs;
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
  return it != pairs.end() && it->key == key ? &*it : nullptr;
}

void EnsureHook() {
  Engine* eng = Engine::TryGet();
  State& s = state();
  if (!eng || !s.hookToken.expired()) return;
  auto token = std::make_shared<int>(0);
  s.hookToken = token;
  eng->AddStageHook(FrameStage::Triggers, [token] { Physics2D::UpdateTriggers(); });
}

bool Participates(const Collider2D* c) { return c->IsActiveAndEnabled() && !c->IsDestroyRequested(); }

// Tells the handlers on self's object that its pair with other began or ended.
void Notify(Collider2D* self, Collider2D* other, bool enter) {
  SceneObject* so = self->sceneObject();
  if (!so || so->IsDestroyRequested() || !so->activeInHierarchy()) return;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : so->components())
    if (!c->IsDestroyRequested() && dynamic_cast<ITriggerHandler2D*>(c.get())) handlers.emplace_back(c.get());
  Ref<Collider2D> otherRef(other);
  for (auto& ref : handlers) {
    Component* c = ref.Get();
    if (!c || c->IsDestroyRequested() || !otherRef) continue;
    auto* handler = dynamic_cast<ITriggerHandler2D*>(c);
    if (enter)
      Engine::Guard(c, "OnTriggerEnter2D", [&] { handler->OnTriggerEnter2D(otherRef.Get()); });
    else
      Engine::Guard(c, "OnTriggerExit2D", [&] { handler->OnTriggerExit2D(otherRef.Get()); });
  }
}

void NotifyBoth(const Ref<Collider2D>& a, const Ref<Collider2D>& b, bool enter) {
  if (a && b) Notify(a.Get(), b.Get(), enter);
  if (a && b) Notify(b.Get(), a.Get(), enter);
}

}  // namespace

void Physics2D::Register(Collider2D* collider) {
  State& s = state();
  if (std::find(s.colliders.begin(), s.colliders.end(), collider) == s.colliders.end())
    s.colliders.push_back(collider);
  EnsureHook();
}

void Physics2D::Unregister(Collider2D* collider) {
  State& s = state();
  std::erase(s.colliders, collider);
  std::vector<Pair> ended;
  std::erase_if(s.pairs, [&](Pair& p) {
    if (p.a.Get() != collider && p.b.Get() != collider) return false;
    if (p.entered) ended.push_back(p);
    return true;
  });
  // The collider going away is told nothing when its object is inactive or dying (Notify
  // checks); when only the collider was disabled, its object hears the exit too.
  for (Pair& p : ended) NotifyBoth(p.a, p.b, false);
}

void Physics2D::UpdateTriggers() {
  State& s = state();
  struct Entry {
    Collider2D* collider;
    float x0, x1, y0, y1;
  };
  std::vector<Entry> entries;
  entries.reserve(s.colliders.size());
  for (Collider2D* c : s.colliders) {
    if (!Participates(c)) continue;
    Bounds b = c->bounds();
    entries.push_back({c, b.min().x, b.max().x, b.min().y, b.max().y});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& l, const Entry& r) { return l.x0 < r.x0; });

  std::vector<Pair> found;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    for (size_t j = i + 1; j < entries.size() && entries[j].x0 < e.x1; ++j) {
      const Entry& f = entries[j];
      if (!e.collider->isTrigger() && !f.collider->isTrigger()) continue;
      if (e.collider->sceneObject() == f.collider->sceneObject()) continue;
      if (f.y0 >= e.y1 || e.y0 >= f.y1) continue;
      if (!e.collider->Overlaps(*f.collider)) continue;
      bool ordered = e.collider->GetInstanceID() < f.collider->GetInstanceID();
      Collider2D* a = ordered ? e.collider : f.collider;
      Collider2D* b = ordered ? f.collider : e.collider;
      found.push_back({KeyOf(a, b), Ref<Collider2D>(a), Ref<Collider2D>(b), false});
    }
  }
  std::sort(found.begin(), found.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });

  // Merge with the pairs of the last detection: ended ones go, lasting ones keep their state.
  std::vector<Pair> ended;
  std::vector<uint64_t> begun;
  size_t oi = 0;
  for (Pair& p : found) {
    while (oi < s.pairs.size() && s.pairs[oi].key < p.key) {
      if (s.pairs[oi].entered) ended.push_back(s.pairs[oi]);
      ++oi;
    }
    if (oi < s.pairs.size() && s.pairs[oi].key == p.key) {
      p.entered = s.pairs[oi].entered;
      ++oi;
    }
    if (!p.entered) begun.push_back(p.key);
  }
  for (; oi < s.pairs.size(); ++oi)
    if (s.pairs[oi].entered) ended.push_back(s.pairs[oi]);
  s.pairs = std::move(found);

  // Callbacks may disable colliders (which drops their pairs) or destroy objects, so
  // every pair is looked up again before each report.
  for (Pair& p : ended) NotifyBoth(p.a, p.b, false);
  for (uint64_t key : begun) {
    Pair* p = FindPair(key);
    if (!p || p->entered) continue;
    p->entered = true;
    Ref<Collider2D> a = p->a, b = p->b;
    if (a && b) Notify(a.Get(), b.Get(), true);
    if (a && b && FindPair(key)) Notify(b.Get(), a.Get(), true);
  }
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
  for (Collider2D* c : state().colliders)
    if (Participates(c) && c->OverlapPoint(point)) return c;
  return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : state().colliders)
    if (Participates(c) && c->OverlapPoint(point)) out.push_back(c);
  return out;
}

size_t Physics2D::triggerPairCount() { return state().pairs.size(); }

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
  if (!a || !b || a == b) return false;
  const Pair* p = FindPair(KeyOf(a, b));
  return p && p->entered;
}

}  // namespace engine
