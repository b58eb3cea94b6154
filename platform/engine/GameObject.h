// A scene object: name, tag, active flag, a transform, ordered children and
// its components. Objects are owned by their parent (roots by the engine)
// and go only at the end of a frame, so a pointer taken during a frame stays
// usable until then; keep Ref<GameObject> across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/base/Math.h"

namespace fl {

class Component;
class Engine;
struct ClassInfo;

class GameObject final : public Handled {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string n);
  // A StateHash of the name, kept with it: a fingerprint of the scene takes
  // each object's name, and each reference's names up to the root.
  uint64_t nameHash() const { return nameHash_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  // Activation. Changing it runs the creation, enable and disable callbacks
  // of the components whose object changes state in the hierarchy, at once.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Marked for destruction at the end of this frame.
  bool destroyed() const { return destroyed_; }
  // Kept across scene switches.
  bool survivesSceneChange() const;

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject& child(long long index) const;  // checked
  GameObject* findChild(std::string_view name) const;  // direct children only
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  void setParent(GameObject* newParent, bool keepWorldPosition = false);
  std::string path() const;  // names from the root joined with "/"
  GameObject& root();

  // Transform. Local values are relative to the parent; world values combine
  // the parent chain (position, then rotation and scale).
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = q; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  // Turns about the object's own axis by degrees.
  void rotateLocal(Vec3 axis, float degrees);
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T& requireComponent() const;  // throws MissingReference
  Component* getComponent(const ClassInfo& info) const;
  Component* getComponent(std::string_view className) const;
  template <class T>
  T* getComponentInChildren() const;
  template <class T>
  T& addComponent();
  Component& addComponent(const ClassInfo& info);

 private:
  friend class Engine;
  friend class SceneBuilder;
  void attach(std::unique_ptr<Component> c);
  void propagateActive(bool parentActive);

  Engine* engine_;
  std::string name_;
  uint64_t nameHash_ = 0;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once attached under an active chain
  bool destroyed_ = false;
  bool survivor_ = false;
  bool attachedToScene_ = false;  // a root held by the engine (children follow their parent)
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
};

}  // namespace fl
