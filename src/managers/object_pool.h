// A pool of plain elements: gives out what was released into it, last released first.
// It never makes elements; countAll is kept by the caller.
#pragma once

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace host {

template <class T>
class ObjectPool {
 public:
  using Action = std::function<void(T&)>;

  ObjectPool(Action actionOnGet, Action actionOnRelease)
      : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

  int countAll() const { return mCountAll; }
  void set_countAll(int value) { mCountAll = value; }
  int countInactive() const { return static_cast<int>(m_Stack.size()); }
  int countActive() const { return mCountAll - countInactive(); }

  // Throws std::out_of_range on an empty pool, which is left as it is.
  T Get() {
    if (m_Stack.empty()) throw std::out_of_range("ObjectPool: no element to get");
    T element = std::move(m_Stack.back());
    m_Stack.pop_back();
    if (m_ActionOnGet) m_ActionOnGet(element);
    return element;
  }

  // Only the top is checked for a second release of the same element.
  void Release(T element) {
    if (!m_Stack.empty() && m_Stack.back() == element)
      engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
    if (m_ActionOnRelease) m_ActionOnRelease(element);
    m_Stack.push_back(std::move(element));
  }

 private:
  std::vector<T> m_Stack;
  Action m_ActionOnGet;
  Action m_ActionOnRelease;
  int mCountAll = 0;
};

}  // namespace host
