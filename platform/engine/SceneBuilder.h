// Turns checked scene data into objects, on the main thread. Objects are
// built detached (no callbacks run); the caller attaches and activates
// them once the whole tree is built, so a failure leaves nothing behind.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/Template.h"

namespace fl {

class Engine;

using IdMap = std::unordered_map<std::string, Ref<GameObject>>;
using MaterialMap = std::map<std::string, std::shared_ptr<Material>, std::less<>>;

class SceneBuilder : public SetContext {
 public:
  // scene: templates and materials; sceneIds: ids of the live scene, for
  // references from a template to scene objects.
  // materials: the scene's live materials, shared by every renderer that
  // names one; filled from the scene data on first use.
  SceneBuilder(Engine& engine, std::shared_ptr<const SceneAsset> scene, const IdMap* sceneIds, MaterialMap& materials);

  std::vector<std::unique_ptr<GameObject>> buildScene(IdMap& ids);
  std::unique_ptr<GameObject> buildTemplate(const TemplateAsset& t);

  Ref<GameObject> resolveObject(const Link& link) const override;
  TemplateRef resolveTemplate(const std::string& name) const override;
  std::shared_ptr<Material> resolveMaterial(const std::string& name) const override;

 private:
  std::unique_ptr<GameObject> build(const ObjectAsset& a, GameObject* parent);
  void assignFields();
  std::string filePath(const GameObject* o) const;

  Engine& engine_;
  std::shared_ptr<const SceneAsset> scene_;
  const IdMap* sceneIds_;
  MaterialMap& materials_;
  IdMap local_;
  std::string templatePrefix_;  // building a template: where its objects are in the file
  struct PendingFields {
    Component* component;
    const ComponentAsset* asset;
  };
  std::vector<PendingFields> pending_;
};

// References resolved against the live scene (driver sets, code).
class LiveContext : public SetContext {
 public:
  explicit LiveContext(Engine& e) : engine_(e) {}
  Ref<GameObject> resolveObject(const Link& link) const override;
  TemplateRef resolveTemplate(const std::string& name) const override;
  std::shared_ptr<Material> resolveMaterial(const std::string& name) const override;

 private:
  Engine& engine_;
};

}  // namespace fl
