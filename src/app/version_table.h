// A version table in memory: name -> digest and name -> size, both in the order of the
// table's lines, which is the order in which the comparison walks them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace host {

template <class V>
class OrderedDict {
 public:
  OrderedDict() = default;
  // The index points into the items, whose places a deque keeps: a copy builds its own.
  OrderedDict(const OrderedDict& other) : mItems(other.mItems) { Reindex(); }
  OrderedDict& operator=(const OrderedDict& other) {
    if (this != &other) {
      mItems = other.mItems;
      Reindex();
    }
    return *this;
  }
  OrderedDict(OrderedDict&&) noexcept = default;
  OrderedDict& operator=(OrderedDict&&) noexcept = default;

  bool Contains(std::string_view key) const { return mIndex.count(key) != 0; }
  const V* Find(std::string_view key) const {
    auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mItems[it->second].second;
  }
  // Adds the key at the end; a key already present keeps its place and value.
  bool Add(std::string_view key, V value) {
    if (Contains(key)) return false;
    mItems.emplace_back(std::string(key), std::move(value));
    mIndex.emplace(std::string_view(mItems.back().first), mItems.size() - 1);
    return true;
  }
  void reserve(size_t n) { mIndex.reserve(n); }
  size_t size() const { return mItems.size(); }
  bool empty() const { return mItems.empty(); }
  auto begin() const { return mItems.begin(); }
  auto end() const { return mItems.end(); }
  void clear() {
    mIndex.clear();
    mItems.clear();
  }

 private:
  void Reindex() {
    mIndex.clear();
    mIndex.reserve(mItems.size());
    for (size_t i = 0; i < mItems.size(); ++i) mIndex.emplace(std::string_view(mItems[i].first), i);
  }

  std::deque<std::pair<std::string, V>> mItems;
  std::unordered_map<std::string_view, size_t> mIndex;
};

using VersionDict = OrderedDict<std::string>;
using VersionSizes = OrderedDict<uint64_t>;

}  // namespace host
