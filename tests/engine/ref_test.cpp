/*
 * Checks that Ref handles to an engine object share one counted anchor and that the end of the
 * object empties them. The tests own each object through a unique_ptr and watch the anchor's use
 * count, so a lost or doubled share shows up as a wrong number. Handles are copied, moved and
 * converted between base and derived types, and in the last test they outlive their target.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace {

using engine::Object;
using engine::Ref;

struct Thing : Object {};
struct SubThing : Thing {};

// The object holds one share of its own anchor, so the result is one plus the number of live
// handles: 1 with none, 3 with two.
long Uses(const Object& o) { return o.anchor().use_count(); }

TEST(Ref, CountsEveryHandleThroughCopyMoveAndAssignment) {
  auto a = std::make_unique<Thing>();
  auto b = std::make_unique<Thing>();
  EXPECT_EQ(Uses(*a), 1);
  {
    Ref<Thing> r1(a.get());
    Ref<Thing> r2 = r1;
    EXPECT_EQ(Uses(*a), 3);
    Ref<Thing> r3 = std::move(r2);
    EXPECT_EQ(Uses(*a), 3);
    EXPECT_EQ(r2.Get(), nullptr);
    Ref<Thing>& same = r3;
    r3 = same;  // self-assignment keeps the share
    r3 = std::move(same);
    EXPECT_EQ(Uses(*a), 3);
    EXPECT_EQ(r3.Get(), a.get());
    r3 = r1;  // same target: nothing changes
    EXPECT_EQ(Uses(*a), 3);
    r3 = Ref<Thing>(b.get());
    EXPECT_EQ(Uses(*a), 2);
    EXPECT_EQ(Uses(*b), 2);
    // The assignment gives up r1's share of a (2 to 1) and takes over r3's share of b, so b stays
    // at 2.
    r1 = std::move(r3);
    EXPECT_EQ(Uses(*a), 1);
    EXPECT_EQ(Uses(*b), 2);
    r1.Reset();
    EXPECT_EQ(Uses(*b), 1);
    r1.Reset();
    Ref<Thing> none(nullptr);
    r1 = none;
    EXPECT_FALSE(r1);
  }
  EXPECT_EQ(Uses(*a), 1);
  EXPECT_EQ(Uses(*b), 1);
}

TEST(Ref, ConvertedHandlesShareTheCount) {
  auto sub = std::make_unique<SubThing>();
  Ref<SubThing> exact(sub.get());
  Ref<Object> base = exact;
  // The temporary takes a share and hands it on, so moved adds just one: object, exact, base and
  // moved make 4.
  Ref<Thing> moved = Ref<SubThing>(exact);
  EXPECT_EQ(Uses(*sub), 4);
  Ref<SubThing> down = base.As<SubThing>();
  EXPECT_EQ(down.Get(), sub.get());
  EXPECT_EQ(Uses(*sub), 5);
  EXPECT_TRUE(exact.SameTarget(down));
}

TEST(Ref, EveryHandleReadsNullOnceTheObjectIsGone) {
  auto thing = std::make_unique<Thing>();
  std::vector<Ref<Thing>> handles;
  handles.emplace_back(thing.get());
  handles.push_back(handles.front());
  Ref<Object> base = handles.front();
  Ref<Thing> assigned;
  assigned = handles.back();
  Ref<Thing> moved = std::move(handles.back());
  thing.reset();
  // The last element was already emptied by the move above; the first one shows the effect of the
  // object's end.
  for (const auto& h : handles) EXPECT_EQ(h.Get(), nullptr);
  EXPECT_EQ(base.Get(), nullptr);
  EXPECT_EQ(assigned.Get(), nullptr);
  EXPECT_FALSE(moved);
  EXPECT_TRUE(moved == nullptr);
  // A handle to a dead object can still be copied, compared and dropped.
  Ref<Thing> copy = assigned;
  EXPECT_TRUE(copy.SameTarget(assigned));
  EXPECT_TRUE(copy == assigned);
  assigned.Reset();
  copy = Ref<Thing>();
}

}  // namespace
