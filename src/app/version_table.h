// A version table in memory: name -> digest and name -> size, both in the order of the
// table's lines, which is the order in which the comparison walks them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host {

template <class V>
class OrderedDict {
 public:
  bool Contains(const std::string& key) const { return mIndex.count(key) != 0; }
  const V* Find(const std::string& key) const {
    auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mItems[it->second].second;
  }
  // Adds the key at the end; a key already present keeps its place and value.
  bool Add(const std::string& key, V value) {
    if (Contains(key)) return false;
    mIndex.emplace(key, mItems.size());
    mItems.emplace_back(key, std::move(value));
    return true;
  }
  size_t size() const { return mItems.size(); }
  bool empty() const { return mItems.empty(); }
  auto begin() const { return mItems.begin(); }
  auto end() const { return mItems.end(); }
  void clear() {
    mItems.clear();
    mIndex.clear();
  }

 private:
  std::vector<std::pair<std::string, V>> mItems;
  std::unordered_map<std::string, size_t> mIndex;
};

using VersionDict = OrderedDict<std::string>;
using VersionSizes = OrderedDict<uint64_t>;

}  // namespace host
