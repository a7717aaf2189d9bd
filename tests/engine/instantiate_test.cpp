// Copies of object trees keep the very assets their fields hold; trees read from JSON
// resolve asset names as before.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/assets/asset_references.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/world/sprite_renderer.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Holds references to assets, scene objects, a transform and components, singly and in vectors. On
// copying, asset references are carried over unchanged, while references to members of the copied
// tree move to their counterparts in the copy.
class AssetHolder : public Behaviour {
 public:
  Ref<Sprite> sprite;
  std::vector<Ref<Texture>> textures;
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> targets;
  Ref<Transform> place;
  Ref<AssetHolder> peer;
  // The private member is reached through this getter and its setter, so it covers registration by
  // .Property beside the .Field entries.
  Ref<SpriteRenderer> renderer() const { return mRenderer; }
  void set_renderer(Ref<SpriteRenderer> r) { mRenderer = std::move(r); }

 private:
  Ref<SpriteRenderer> mRenderer;
};

// These names are the keys and the "type" used in the JSON texts below, and the keys that saved
// trees are checked by, so a rename here has to be made there too.
HOST_REGISTER_COMPONENT(AssetHolder, "TestAssetHolder",
                        .Field("sprite", &AssetHolder::sprite)
                            .Field("textures", &AssetHolder::textures)
                            .Field("target", &AssetHolder::target)
                            .Field("targets", &AssetHolder::targets)
                            .Field("place", &AssetHolder::place)
                            .Field("peer", &AssetHolder::peer)
                            .Property("renderer", &AssetHolder::renderer, &AssetHolder::set_renderer));

// Assets made here; the resolver knows only the ones published by name, and counts lookups.
class InstantiateTest : public testing_support::EngineTest {
 protected:
  InstantiateTest() {
    // The first argument is ignored and lookup goes by name alone, so a Texture field can be
    // handed a Sprite. Misses count as lookups too.
    LoadContext::SetAssetResolver([this](const std::string&, const std::string& name) -> Object* {
      ++lookups;
      auto it = published.find(name);
      return it == published.end() ? nullptr : it->second;
    });
  }
  // The resolver is static state that outlives the fixture. Without this reset, a later lookup
  // would call a lambda whose `this` is gone.
  ~InstantiateTest() override { LoadContext::SetAssetResolver(&ResolveAssetReference); }

  // The vector owns the texture and the caller gets a plain pointer. Growth of the vector moves
  // the unique_ptrs, not the textures, so earlier pointers stay valid.
  Texture* MakeTexture(const std::string& name) {
    return textures.emplace_back(std::make_unique<Texture>(4, 4, TextureFormat::RGBA32, name)).get();
  }
  // Also makes a texture of the same name. In a test that calls nothing but MakeSprite, sprites[i]
  // and textures[i] therefore belong together.
  Sprite* MakeSprite(const std::string& name) {
    return sprites.emplace_back(std::make_unique<Sprite>(Ref<Texture>(MakeTexture(name)), Rect(0, 0, 4, 4),
                                                         Vector2(0.5f, 0.5f), 100.0f, name))
        .get();
  }

  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<std::unique_ptr<Sprite>> sprites;
  // Holds plain pointers without owning them; the assets belong to the two vectors above.
  std::map<std::string, Object*> published;
  int lookups = 0;
};

TEST_F(InstantiateTest, CopyHoldsTheAssetsSetInCode) {
  // None of these assets is published and one has an empty name, so a copy that went by name would
  // find none of them.
  Sprite* worldSprite = MakeSprite("made at run time");
  Sprite* uiSprite = MakeSprite("");
  Sprite* heldSprite = MakeSprite("held");
  Texture* first = MakeTexture("first");
  Texture* second = MakeTexture("second");
  Material material("UI/Default", "tinted");

  SceneObject* original = SceneObject::Create("Item");
  original->AddComponent<SpriteRenderer>()->set_sprite(worldSprite);
  auto* holder = original->AddComponent<AssetHolder>();
  holder->sprite = heldSprite;
  // The null in the middle and the repeated `first` check that the copy keeps the length, the gaps
  // and the duplicates of a vector.
  holder->textures = {first, nullptr, second, first};
  SceneObject* icon = SceneObject::Create("Icon", original->transform(), true);
  auto* image = icon->AddComponent<Image>();
  image->set_sprite(uiSprite);
  image->set_material(&material);

  SceneObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite().Get(), worldSprite);
  auto* copiedHolder = copy->GetComponent<AssetHolder>();
  EXPECT_EQ(copiedHolder->sprite.Get(), heldSprite);
  ASSERT_EQ(copiedHolder->textures.size(), 4u);
  EXPECT_EQ(copiedHolder->textures[0].Get(), first);
  EXPECT_EQ(copiedHolder->textures[1].Get(), nullptr);
  EXPECT_EQ(copiedHolder->textures[2].Get(), second);
  EXPECT_EQ(copiedHolder->textures[3].Get(), first);
  auto* copiedImage = copy->transform()->Find("Icon")->sceneObject()->GetComponent<Image>();
  EXPECT_EQ(copiedImage->sprite(), uiSprite);
  EXPECT_EQ(copiedImage->material(), &material);
  // A copy of the copy, as pools make them, holds them too; no name was looked up.
  SceneObject* again = Instantiate(copy);
  EXPECT_EQ(again->GetComponent<SpriteRenderer>()->sprite().Get(), worldSprite);
  EXPECT_EQ(again->transform()->Find("Icon")->sceneObject()->GetComponent<Image>()->sprite(), uiSprite);
  // Shows that neither round of copying went through the resolver, even for an asset it could not
  // have found.
  EXPECT_EQ(lookups, 0);
}

TEST_F(InstantiateTest, CopyKeepsTheAssetTheOriginalHeldAmongSameNamedOnes) {
  Sprite* known = MakeSprite("hero");
  Sprite* other = MakeSprite("hero");
  // Two sprites share the name, but the resolver knows just this one. A copy that went by name
  // would give `known` to the renderer as well, where the original holds `other`.
  published["hero"] = known;
  SceneObject* original = SceneObject::Create("Hero");
  original->AddComponent<SpriteRenderer>()->set_sprite(other);
  original->AddComponent<AssetHolder>()->sprite = known;

  SceneObject* copy = Instantiate(original);
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite().Get(), other);
  EXPECT_EQ(copy->GetComponent<AssetHolder>()->sprite.Get(), known);
}

TEST_F(InstantiateTest, ReferencesIntoTheTreeMoveToTheCopyAndOutsideOnesStay) {
  SceneObject* outside = SceneObject::Create("Outside");
  auto* outsideRenderer = outside->AddComponent<SpriteRenderer>();
  SceneObject* original = SceneObject::Create("Root");
  auto* rootHolder = original->AddComponent<AssetHolder>();
  SceneObject* child = SceneObject::Create("Child", original->transform());
  auto* childHolder = child->AddComponent<AssetHolder>();
  auto* childRenderer = child->AddComponent<SpriteRenderer>();
  // The references run down the tree and back up it. A copy that filled in each object as soon as
  // it was built would meet some that point at a member not made yet.
  rootHolder->target = child;
  rootHolder->peer = childHolder;
  rootHolder->set_renderer(childRenderer);
  childHolder->target = outside;
  childHolder->peer = rootHolder;
  childHolder->set_renderer(outsideRenderer);

  SceneObject* copy = Instantiate(original);
  SceneObject* copiedChild = copy->transform()->Find("Child")->sceneObject();
  auto* copiedRoot = copy->GetComponent<AssetHolder>();
  auto* copiedChildHolder = copiedChild->GetComponent<AssetHolder>();
  // The root's three references point into the tree and land on members of the copy. Of the
  // child's three, peer alone does so; the other two lead to Outside and stay as they are.
  EXPECT_EQ(copiedRoot->target.Get(), copiedChild);
  EXPECT_EQ(copiedRoot->peer.Get(), copiedChildHolder);
  EXPECT_EQ(copiedRoot->renderer().Get(), copiedChild->GetComponent<SpriteRenderer>());
  EXPECT_EQ(copiedChildHolder->target.Get(), outside);
  EXPECT_EQ(copiedChildHolder->peer.Get(), copiedRoot);
  EXPECT_EQ(copiedChildHolder->renderer().Get(), outsideRenderer);

  // Copying the child alone: its reference to the original root now lies outside.
  SceneObject* childCopy = Instantiate(child);
  // The same field moved to the copied root in the first copy. What decides is the tree being
  // copied, not the field.
  EXPECT_EQ(childCopy->GetComponent<AssetHolder>()->peer.Get(), rootHolder);
  EXPECT_EQ(childCopy->GetComponent<AssetHolder>()->target.Get(), outside);
}

// Where the rows of a list (or the slots of a pool) share names, a reference names one of
// them by position, not by path or by type.
TEST_F(InstantiateTest, ReferencesAmongSameNamedSiblingsAndSameTypedComponentsLandExactly) {
  // Both rows are called Row and both have a Label, so the path "Row/Label" fits two objects. The
  // second row also gets two renderers and two holders, and the list refers to the later one of
  // each pair, so a search by name or by type would stop at the wrong one.
  SceneObject* original = SceneObject::Create("List");
  auto* listHolder = original->AddComponent<AssetHolder>();
  SceneObject* firstRow = SceneObject::Create("Row", original->transform());
  SceneObject* secondRow = SceneObject::Create("Row", original->transform());
  SceneObject::Create("Label", firstRow->transform());
  SceneObject* secondLabel = SceneObject::Create("Label", secondRow->transform());
  firstRow->AddComponent<SpriteRenderer>();
  secondRow->AddComponent<SpriteRenderer>();
  auto* wantedRenderer = secondRow->AddComponent<SpriteRenderer>();
  auto* rowHolder = secondRow->AddComponent<AssetHolder>();
  auto* wantedHolder = secondRow->AddComponent<AssetHolder>();
  listHolder->target = secondRow;
  // Reaches a grandchild, both rows and the root itself, with a null between them that must keep
  // its place.
  listHolder->targets = {secondLabel, firstRow, nullptr, secondRow, original};
  listHolder->peer = wantedHolder;
  listHolder->place = secondLabel->transform();
  listHolder->set_renderer(wantedRenderer);
  // A component that refers to itself; its copy must refer to itself too, not to the original.
  rowHolder->peer = rowHolder;
  rowHolder->target = secondLabel;
  wantedHolder->peer = listHolder;
  // The last renderer of the first row is on its way out: not copied, so not stood in for.
  auto* leaving = firstRow->AddComponent<SpriteRenderer>();
  rowHolder->set_renderer(leaving);
  // Destroy takes effect at the end of the frame, so this renderer is still alive while the tree
  // is copied. The copied reference must read null: neither the original renderer nor the other
  // one on the first row will do.
  Destroy(leaving);

  // A failing ASSERT leaves just this lambda, so the test body goes on to the second copy. The
  // SCOPED_TRACE around the calls tells which copy a failure belongs to.
  auto expectExact = [](SceneObject* copy) {
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->transform()->children().size(), 2u);
    SceneObject* first = copy->transform()->GetChild(0)->sceneObject();
    SceneObject* second = copy->transform()->GetChild(1)->sceneObject();
    ASSERT_EQ(second->transform()->children().size(), 1u);
    SceneObject* label = second->transform()->GetChild(0)->sceneObject();
    // GetComponents is expected to list components in the order they were added, so holders[0]
    // stands for rowHolder, holders[1] for wantedHolder and renderers[1] for wantedRenderer.
    auto renderers = second->GetComponents<SpriteRenderer>();
    auto holders = second->GetComponents<AssetHolder>();
    ASSERT_EQ(renderers.size(), 2u);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(first->GetComponents<SpriteRenderer>().size(), 1u);

    auto* list = copy->GetComponent<AssetHolder>();
    EXPECT_EQ(list->target.Get(), second);
    ASSERT_EQ(list->targets.size(), 5u);
    EXPECT_EQ(list->targets[0].Get(), label);
    EXPECT_EQ(list->targets[1].Get(), first);
    EXPECT_EQ(list->targets[2].Get(), nullptr);
    EXPECT_EQ(list->targets[3].Get(), second);
    // The original listed its own root, so the copy must list the new root.
    EXPECT_EQ(list->targets[4].Get(), copy);
    EXPECT_EQ(list->peer.Get(), holders[1]);
    EXPECT_EQ(list->place.Get(), label->transform());
    EXPECT_EQ(list->renderer().Get(), renderers[1]);
    EXPECT_EQ(holders[0]->peer.Get(), holders[0]);
    EXPECT_EQ(holders[0]->target.Get(), label);
    EXPECT_EQ(holders[0]->renderer().Get(), nullptr);
    EXPECT_EQ(holders[1]->peer.Get(), list);
  };
  SceneObject* copy = Instantiate(original);
  {
    SCOPED_TRACE("copy");
    expectExact(copy);
  }
  {
    SCOPED_TRACE("copy of the copy");
    // The first copy now serves as the original, so its references must be real ones into its own
    // tree for this round to come out right.
    expectExact(Instantiate(copy));
  }
  // The original is untouched by being copied.
  EXPECT_EQ(listHolder->peer.Get(), wantedHolder);
  EXPECT_EQ(listHolder->targets[0].Get(), secondLabel);

  // Files keep "/"-paths from the root.
  Json saved = SaveObjectTree(original);
  // The saved form is coarser than a copy: both rows come out as "Row" and the root as an empty
  // path. For a component the path of its object is written, so "peer" does not tell which of the
  // two holders was meant.
  EXPECT_EQ(saved["components"][0]["target"], "Row");
  EXPECT_EQ(saved["components"][0]["targets"], Json::parse(R"(["Row/Label", "Row", null, "Row", ""])"));
  EXPECT_EQ(saved["components"][0]["peer"], "Row");
}

// Only a copy follows tree members by position: in a file, [index] is a bad field.
TEST_F(InstantiateTest, TreeMemberValuesInAFileAreRefused) {
  SceneObject* built = BuildObjectTree(Json::parse(R"({"name": "Root",
      "components": [{"type": "TestAssetHolder", "target": [0]}], "children": [{"name": "Child"}]})"),
                                       nullptr);
  ASSERT_NE(built, nullptr);
  // The root does have a child at index 0, so null here means that the value was refused, not that
  // it led nowhere. The object itself is still built.
  EXPECT_EQ(built->GetComponent<AssetHolder>()->target.Get(), nullptr);
  EXPECT_EQ(log.Count("Bad fields of TestAssetHolder on Root"), 1);
}

TEST_F(InstantiateTest, NullAndDestroyedAssetsStayNull) {
  Sprite* doomed = MakeSprite("doomed");
  Sprite* kept = MakeSprite("kept");
  SceneObject* original = SceneObject::Create("Item");
  auto* renderer = original->AddComponent<SpriteRenderer>();
  auto* holder = original->AddComponent<AssetHolder>();
  holder->sprite = doomed;
  holder->textures = {kept->textureRef()};
  // sprites[0] is `doomed`, the first one made. Resetting the pointer destroys it, and the assert
  // confirms that the reference already reads null before the tree is copied.
  sprites[0].reset();
  ASSERT_EQ(holder->sprite.Get(), nullptr);

  SceneObject* copy = Instantiate(original);
  // Two ways to be null: this renderer was not given a sprite, while the holder below had one that
  // was destroyed.
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite().Get(), nullptr);
  EXPECT_EQ(copy->GetComponent<AssetHolder>()->sprite.Get(), nullptr);
  // An asset destroyed after the copy reads null in the copy as in the original.
  renderer->set_sprite(kept);
  SceneObject* second = Instantiate(original);
  ASSERT_EQ(second->GetComponent<SpriteRenderer>()->sprite().Get(), kept);
  sprites[1].reset();
  // The texture that came with `kept`, made by the second MakeSprite call. It is freed separately
  // because the fixture owns sprites and textures apart.
  textures[1].reset();
  EXPECT_EQ(second->GetComponent<SpriteRenderer>()->sprite().Get(), nullptr);
  EXPECT_EQ(second->GetComponent<AssetHolder>()->textures.at(0).Get(), nullptr);
}

TEST_F(InstantiateTest, TreesFromJsonResolveAssetNamesAndSaveNames) {
  Sprite* hero = MakeSprite("hero");
  published["hero"] = hero;
  // An asset reference may be a bare name or an object with "type" and "name"; both forms lead to
  // the same sprite.
  const char* tree = R"({"name": "Item", "components": [
      {"type": "SpriteRenderer", "sprite": "hero"},
      {"type": "TestAssetHolder", "sprite": {"type": "Sprite", "name": "hero"}, "textures": ["hero", "missing"]}]})";
  Template tpl("Item", Json::parse(tree));
  SceneObject* built = tpl.Instantiate();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->GetComponent<SpriteRenderer>()->sprite().Get(), hero);
  EXPECT_EQ(built->GetComponent<AssetHolder>()->sprite.Get(), hero);
  ASSERT_EQ(built->GetComponent<AssetHolder>()->textures.size(), 2u);
  EXPECT_EQ(built->GetComponent<AssetHolder>()->textures[0].Get(), nullptr);  // a sprite, not a texture
  // Two sprite fields and two texture entries make four. The missing name and the one of the wrong
  // type are counted as well, and both keep their place in the vector.
  EXPECT_EQ(lookups, 4);

  // Saving writes names, even of what a copy carried.
  Sprite* made = MakeSprite("made");
  // `made` was not published, so the name found in the saved tree must come from the asset itself.
  built->GetComponent<SpriteRenderer>()->set_sprite(made);
  Json saved = SaveObjectTree(Instantiate(built));
  EXPECT_EQ(saved["components"][0]["sprite"], "made");
  EXPECT_EQ(saved["components"][1]["sprite"], "hero");

  // A number in a file is no carried object: the field is refused and the rest is kept.
  SceneObject* numbered = BuildObjectTree(
      Json::parse(R"({"name": "N", "components": [{"type": "TestAssetHolder", "sprite": 0}]})"), nullptr);
  ASSERT_NE(numbered, nullptr);
  // The resolver maps names, so a bare 0 has nothing to stand for; the field stays null and one
  // log line reports it.
  EXPECT_EQ(numbered->GetComponent<AssetHolder>()->sprite.Get(), nullptr);
  EXPECT_EQ(log.Count("Bad fields of TestAssetHolder on N"), 1);
}

}  // namespace
