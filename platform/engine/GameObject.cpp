/*
 * Keeps the object tree: parents own their children, activation spreads downwards, and world
 * transforms are worked out on each call from local values up the parent chain. No world value is
 * stored, so moving a parent moves its subtree at once. activeInHierarchy_ is stored, and
 * propagateActive brings it up to date after setActive and setParent, telling the engine at each
 * change.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/base/StateHash.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace fl {

namespace {
uint64_t hashOf(std::string_view name) {
  StateHash h;
  h.text(name);
  return h.result();
}
}  // namespace

// name_ is declared before nameHash_, so the hash reads the stored name, not the moved-from
// argument.
GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), nameHash_(hashOf(name_)) {}

void GameObject::setName(std::string n) {
  name_ = std::move(n);
  nameHash_ = hashOf(name_);
}

GameObject::~GameObject() {
  // Components first, children after: the same order as creation undone.
  components_.clear();
  children_.clear();
}

bool GameObject::survivesSceneChange() const {
  const GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return r->survivor_;
}

GameObject& GameObject::child(long long index) const { return *at(children_, index, "children").get(); }

GameObject* GameObject::findChild(std::string_view n) const {
  for (const auto& c : children_)
    if (c->name_ == n) return c.get();
  return nullptr;
}

GameObject& GameObject::root() {
  GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return *r;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root not yet attached counts as under an inactive parent, so only its own flag changes.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : attachedToScene_;
  propagateActive(parentActive);
}

// The flag is stored before the engine is told, so callbacks read the new state. Children are
// walked by index with the size read each turn, because a callback that adds a child could
// invalidate an iterator.
void GameObject::propagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    engine_->runStateChanged(*this);
    if (now) engine_->objectActivated(*this);
    else engine_->objectDeactivated(*this);
  }
  // Children see the state that holds after this object's callbacks ran.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->propagateActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
  if (newParent == parent_) return;
  // Checked before anything is detached, so a refused move leaves the tree as it was.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) throw BadValue("an object cannot become a child of itself or of its own children");
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Taking ownership first keeps erase from destroying this object.
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = engine_->detachRoot(*this);
  }
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(std::move(self));
  else engine_->adoptRoot(std::move(self), false);
  // Both setters convert against the new parent, so parent_ must already be set. The local scale
  // is left alone.
  if (keepWorldPosition) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  engine_->structureChanged();
  propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->position() + parent_->rotation() * Vec3::scale(parent_->lossyScale(), localPosition_);
}

void GameObject::setPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  // Undoes position() in reverse order. With an unrotated parent at x 10 and scale 2, world x 16
  // gives 6, then 6 / 2 = 3. An axis of zero scale cannot be undone and gets 0.
  Vec3 rel = parent_->rotation().conjugate() * (world - parent_->position());
  Vec3 s = parent_->lossyScale();
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  localPosition_ = {div(rel.x, s.x), div(rel.y, s.y), div(rel.z, s.z)};
}

Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void GameObject::setRotation(Quat world) {
  localRotation_ = parent_ ? (parent_->rotation().conjugate() * world).normalized() : world.normalized();
}

Vec3 GameObject::lossyScale() const {
  return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void GameObject::rotateLocal(Vec3 axis, float degrees) {
  // The turn goes on the right to act in the object's own axes; normalising stops rounding errors
  // from building up over many calls.
  localRotation_ = (localRotation_ * Quat::angleAxis(degrees, axis)).normalized();
}

// Matches the descriptor by address, while the template form accepts whatever casts to T.
Component* GameObject::getComponent(const ClassInfo& info) const {
  for (const auto& c : components_)
    if (&c->classInfo() == &info) return c.get();
  return nullptr;
}

Component* GameObject::getComponent(std::string_view className) const {
  const ClassInfo* info = ClassRegistry::instance().find(className);
  return info ? getComponent(*info) : nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  c->engine_ = engine_;
  components_.push_back(std::move(c));
  engine_->structureChanged();
}

Component& GameObject::addComponent(const ClassInfo& info) {
  if (!info.create) throw BadValue("class " + info.name + " cannot be created");
  std::unique_ptr<Component> c = info.create();
  c->info_ = &info;
  Component& ref = *c;
  attach(std::move(c));
  // On an inactive object no awake call is made here.
  if (activeInHierarchy_) engine_->awakeComponent(ref);
  return ref;
}

}  // namespace fl
