/*
 * Keeps one process-wide pair of a raw interface pointer and a handle to its owner; the handle
 * decides whether the pointer may be used.
 */
#include "core/AdRequests.h"

namespace {

struct Live {
  fl::Ref<fl::Handled> owner;
  AdRequests* requests = nullptr;
};

Live& theLive() {
  static Live live;
  return live;
}

}  // namespace

AdRequests* AdRequests::live() { return theLive().owner.valid() ? theLive().requests : nullptr; }

AdRequests& AdRequests::required() {
  // Must come first: it throws when the owner is gone, before the pointer is followed.
  theLive().owner.deref();
  return *theLive().requests;
}

void AdRequests::becomeLive(AdRequests& requests, const fl::Handled& owner) {
  theLive().owner = const_cast<fl::Handled*>(&owner);
  theLive().requests = &requests;
}
