// Implemented by behaviours that want to hear when a 2D trigger overlap on their object
// begins or ends. Both objects of a pair are told, each with the other's collider.
#pragma once

namespace engine {

class Collider2D;

class ITriggerHandler2D {
 public:
  virtual ~ITriggerHandler2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

}  // namespace engine
