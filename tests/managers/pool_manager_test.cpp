/*
 * Exercises both kinds of pool that PoolManager keeps: named pools of scene objects copied from a
 * mould, and plain typed pools of values. Scene copies wait inactive under one shared root, are
 * activated by Get and go back through Release. Plain pools run a callback on each way instead.
 * Both kinds hand out the last returned item first, and creating a pool under a name already taken
 * replaces the registered one.
 */
#include "managers/pool_manager.h"

#include <gtest/gtest.h>

#include "app/app_facade.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

class PoolManagerTest : public testing_support::EngineTest {
 protected:
  // The manager is moved and scaled so that local and world placement differ. A root that kept its
  // world placement when attached would show a local x of (0 - 5) / 2 = -2.5 and a scale of 0.5,
  // not the 0 and 1 expected below.
  PoolManagerTest() {
    managerObject = engine::SceneObject::Create("Main");
    managerObject->transform()->set_localPosition({5, 5, 0});
    managerObject->transform()->set_localScale({2, 2, 1});
    pools = managerObject->AddComponent<PoolManager>();
    mould = engine::SceneObject::Create("Spark");
    mould->transform()->set_localPosition({1, 2, 0});
  }
  ~PoolManagerTest() override { AppFacade::ResetForTesting(); }

  engine::SceneObject* managerObject;
  PoolManager* pools;
  engine::SceneObject* mould;
};

TEST_F(PoolManagerTest, PoolRootIsMadeOnceUnderTheManager) {
  engine::Transform* root = pools->PoolRootObject();
  EXPECT_EQ(root->sceneObject()->name(), "ObjectPool");
  EXPECT_EQ(root->parent(), managerObject->transform());
  EXPECT_EQ(root->localPosition().x, 0);
  EXPECT_EQ(root->localScale().x, 1);
  EXPECT_EQ(pools->PoolRootObject(), root);
}

TEST_F(PoolManagerTest, FixedPoolGivesItsCopiesThenNoneWithBothWarnings) {
  // All three copies are made up front. The maximum of 10 is only recorded: it does not let the
  // pool grow, so the fourth Get below finds nothing.
  auto pool = pools->CreatePool("fx", 3, 10, mould);
  engine::Transform* root = pools->PoolRootObject();
  ASSERT_EQ(root->childCount(), 3);
  for (engine::Transform* t : root->children()) {
    EXPECT_FALSE(t->sceneObject()->activeSelf());
    EXPECT_EQ(t->localPosition().x, 1);  // local placement kept
  }
  EXPECT_EQ(pool->poolSize, 3);
  EXPECT_EQ(pool->maxSize, 10);
  EXPECT_EQ(pools->GetPool("fx"), pool);

  std::vector<engine::SceneObject*> got;
  for (int i = 0; i < 3; ++i) got.push_back(pools->Get("fx"));
  for (auto* go : got) {
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), root);
  }
  // An empty pool answers null and logs twice, so callers have to check the result.
  EXPECT_EQ(pools->Get("fx"), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "No object available & cannot grow pool: fx"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "No object available in pool. Consider setting fixedSize to false.: fx"));

  pools->Release("fx", got[0]);
  EXPECT_FALSE(got[0]->activeSelf());
  EXPECT_EQ(pools->Get("fx"), got[0]);  // last returned, first given out
}

TEST_F(PoolManagerTest, ReleasedObjectIsReparentedKeepingItsLocalPlacement) {
  pools->CreatePool("fx", 1, 1, mould);
  engine::SceneObject* go = pools->Get("fx");
  engine::SceneObject* elsewhere = engine::SceneObject::Create("Elsewhere");
  // Passing false keeps the local placement; the object now hangs outside the pool root, as a
  // borrowed object may.
  go->transform()->SetParent(elsewhere->transform(), false);
  go->transform()->set_localPosition({9, 9, 0});
  pools->Release("fx", go);
  EXPECT_EQ(go->transform()->parent(), pools->PoolRootObject());
  // Local x stays 9. Keeping the world placement would have turned it into (9 - 5) / 2 = 2 under
  // the moved and scaled manager.
  EXPECT_EQ(go->transform()->localPosition().x, 9);
}

TEST_F(PoolManagerTest, UnknownNamesAreLoggedAndChangeNothing) {
  engine::SceneObject* loose = engine::SceneObject::Create("Loose");
  // Releasing to an unknown name leaves the object with the caller, still active and without a
  // parent. It is only a warning, while Get with an unknown name logs an error.
  pools->Release("none", loose);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "No pool available with name: none"));
  EXPECT_TRUE(loose->activeSelf());
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_EQ(pools->Get("none"), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Invalid pool name specified: none"));
  EXPECT_EQ(pools->GetPool("none"), nullptr);
}

TEST_F(PoolManagerTest, ReturningToAnotherPoolIsRefused) {
  // A pool of size zero starts with no idle objects, so any count above 0 at the end would mean
  // the refused object got in.
  auto pool = pools->CreatePool("fx", 0, 0, mould);
  engine::SceneObject* loose = engine::SceneObject::Create("Loose");
  // The pool compares the given name with its own before touching the object, so a mismatch
  // neither deactivates nor stores it.
  pool->ReturnObjectToPool("other", loose);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Trying to add object to incorrect pool fx "));
  EXPECT_TRUE(loose->activeSelf());
  EXPECT_EQ(pool->countInactive(), 0);
}

TEST_F(PoolManagerTest, CreatingAgainReplacesThePoolOfThatName) {
  auto first = pools->CreatePool("fx", 1, 1, mould);
  // Only the registration moves to the new pool. The shared pointer keeps the first one alive,
  // with its single idle copy still counted.
  auto second = pools->CreatePool("fx", 2, 2, mould);
  EXPECT_EQ(pools->GetPool("fx"), second);
  EXPECT_EQ(first->countInactive(), 1);  // still usable by whoever holds it
}

TEST_F(PoolManagerTest, DestroyedIdleObjectsArePassedOver) {
  pools->CreatePool("fx", 2, 2, mould);
  engine::Transform* root = pools->PoolRootObject();
  engine::SceneObject* survivor = root->GetChild(0)->sceneObject();
  // The copy is destroyed while the pool still lists it, so Get has to skip dead entries rather
  // than hand them out.
  engine::Destroy(root->GetChild(1)->sceneObject());
  // Destruction takes effect at the end of the frame, so a frame must pass before the entry is
  // really dead.
  Step();
  EXPECT_EQ(pools->Get("fx"), survivor);
  EXPECT_EQ(pools->Get("fx"), nullptr);
}

// Shares its short name with other::Bullet below, which is what makes the two collide in the
// keying test.
struct Bullet {
  int id = 0;
  bool operator==(const Bullet&) const = default;
};
namespace other {
struct Bullet {
  bool operator==(const Bullet&) const = default;
};
}  // namespace other

TEST_F(PoolManagerTest, PlainPoolGivesBackWhatWasReleased) {
  std::vector<std::string> calls;
  auto pool = pools->CreatePool<Bullet>([&](Bullet& b) { calls.push_back("get" + std::to_string(b.id)); },
                                        [&](Bullet& b) { calls.push_back("release" + std::to_string(b.id)); });
  EXPECT_EQ(pools->GetPool<Bullet>(), pool);
  // An existing but empty plain pool throws, unlike a missing pool, for which Get returns an empty
  // optional.
  EXPECT_THROW(pools->Get<Bullet>(), std::out_of_range);
  EXPECT_EQ(pool->countInactive(), 0);
  pools->Release(Bullet{1});
  pools->Release(Bullet{2});
  // The total is set by hand here. With 2 idle values the active count is derived as 5 - 2 = 3,
  // and the later Get leaves the total at 5.
  pool->set_countAll(5);
  EXPECT_EQ(pool->countInactive(), 2);
  EXPECT_EQ(pool->countActive(), 3);
  EXPECT_EQ(pools->Get<Bullet>()->id, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"release1", "release2", "get2"}));
  EXPECT_EQ(pool->countAll(), 5);
}

// The duplicate check compares with the top of the stack only. The second 1 is logged but stored
// all the same, giving 2 idle. After 2 is pushed, another 1 passes unnoticed although equal values
// lie deeper, giving 4.
TEST_F(PoolManagerTest, PlainPoolNoticesOnlyASecondReleaseOnTop) {
  ObjectPool<int> pool(nullptr, nullptr);
  pool.Release(1);
  pool.Release(1);
  EXPECT_EQ(log.Count("Internal error. Trying to destroy object that is already released to pool."), 1);
  EXPECT_EQ(pool.countInactive(), 2);
  pool.Release(2);
  pool.Release(1);
  EXPECT_EQ(log.Count("Internal error."), 1);
  EXPECT_EQ(pool.countInactive(), 4);
}

TEST_F(PoolManagerTest, PlainPoolsAreKeyedByShortTypeName) {
  EXPECT_FALSE(pools->Get<Bullet>().has_value());
  pools->Release(Bullet{1});  // no pool: nothing happens
  pools->CreatePool<Bullet>(nullptr, nullptr);
  // The lookup finds the entry by short name and then checks the real type, so a clash yields null
  // instead of a pool of the wrong type.
  EXPECT_EQ(pools->GetPool<other::Bullet>(), nullptr);  // same short name, another type
  pools->CreatePool<other::Bullet>(nullptr, nullptr);
  EXPECT_EQ(pools->GetPool<Bullet>(), nullptr);  // replaced under the shared name
  EXPECT_EQ(detail::ShortTypeName(typeid(other::Bullet)), "Bullet");
  // Template arguments are dropped along with namespaces, so different ObjectPool instantiations
  // share one short name.
  EXPECT_EQ(detail::ShortTypeName(typeid(ObjectPool<int>)), "ObjectPool");
}

}  // namespace
}  // namespace host
