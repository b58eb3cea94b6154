/*
 * Turns a parsed scene or template into live objects in two passes. build() creates the whole tree
 * and queues each component's field values in pending_; assignFields() then sets them, with the
 * builder itself as the context that resolves names to objects, templates and materials.
 * LiveContext answers the same questions from the scenes already loaded. Names that resolve to
 * nothing throw BadValue, which assignFields() rewraps as a SceneError saying where the value
 * stands.
 */
#include "platform/engine/SceneBuilder.h"

#include "platform/engine/Assets.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace fl {

// Null, or a component reference whose component is gone, gives an empty Ref; a value of another
// kind, or a link that is not to an object, throws.
Ref<GameObject> detail::objectOf(const Value& v, const SetContext& ctx) {
  if (v.isNull()) return {};
  if (v.isObject()) return v.asObject();
  if (v.isComponent()) {
    Component* c = v.asComponent().get();
    return c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
  }
  if (const Link* l = v.link(); l && l->kind == Link::Kind::Object) return ctx.resolveObject(*l);
  throw BadValue(std::string("expected an object reference, got ") + v.kindName());
}

// Where the file has the object, as the reader names it: a template's
// objects under "templates/NAME".
std::string SceneBuilder::filePath(const GameObject* o) const {
  // The recursion ends above the root, where the prefix is empty for a scene. A Gun under Root
  // thus reads "Root/Gun" in a scene and "templates/Enemy/Root/Gun" in a template named Enemy.
  if (!o) return templatePrefix_;
  std::string p = filePath(o->parent());
  return p.empty() ? o->name() : p + "/" + o->name();
}

SceneBuilder::SceneBuilder(Engine& engine, std::shared_ptr<const SceneAsset> scene, const IdMap* sceneIds,
                           MaterialMap& materials)
    : engine_(engine), scene_(std::move(scene)), sceneIds_(sceneIds), materials_(materials) {}

std::unique_ptr<GameObject> SceneBuilder::build(const ObjectAsset& a, GameObject* parent) {
  auto o = std::make_unique<GameObject>(engine_, a.name);
  o->setTag(a.tag);
  o->activeSelf_ = a.active;
  o->parent_ = parent;
  o->localPosition_ = a.position;
  o->localRotation_ = Quat::euler(a.rotation);
  o->localScale_ = a.scale;
  // Ids are noted while building, so that every one is known before any link is resolved.
  if (!a.id.empty()) local_[a.id] = o.get();
  for (const ComponentAsset& ca : a.components) {
    std::unique_ptr<Component> c = ca.cls->create();
    c->info_ = ca.cls;
    c->enabled_ = ca.enabled;
    // Fields wait because a value may refer to an object that is built later. The entry points
    // into the asset, which must stay alive until assignFields() has run.
    pending_.push_back({c.get(), &ca});
    o->attach(std::move(c));
  }
  o->children_.reserve(a.children.size());
  for (const ObjectAsset& ch : a.children) o->children_.push_back(build(ch, o.get()));
  return o;
}

void SceneBuilder::assignFields() {
  for (const PendingFields& p : pending_) {
    for (const auto& [field, value] : p.asset->fields) {
      try {
        // Whatever goes wrong here is reported as file, object path, Class.field and reason, in
        // that order.
        field->set(p.component, value, *this);
      } catch (const std::exception& e) {
        throw SceneError(scene_->file + ": " + filePath(&p.component->gameObject()) + ": " +
                         p.component->className() + "." + field->name + ": " + e.what());
      }
    }
  }
  pending_.clear();
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::buildScene(IdMap& ids) {
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.reserve(scene_->objects.size());
  for (const ObjectAsset& a : scene_->objects) roots.push_back(build(a, nullptr));
  // Runs after all roots exist, so the first object can refer to one in the last tree.
  assignFields();
  // Handed over last, since resolveObject() reads local_ while the fields are being set.
  ids = std::move(local_);
  return roots;
}

std::unique_ptr<GameObject> SceneBuilder::buildTemplate(const TemplateAsset& t) {
  // Set before the fields are assigned, because error paths start with it.
  templatePrefix_ = "templates/" + t.name;
  auto root = build(t.root, nullptr);
  assignFields();
  return root;
}

Ref<GameObject> SceneBuilder::resolveObject(const Link& link) const {
  // The builder's own ids come first, so an id inside a template hides the same id in the scene.
  if (auto it = local_.find(link.id); it != local_.end()) return it->second;
  if (sceneIds_)
    if (auto it = sceneIds_->find(link.id); it != sceneIds_->end()) return it->second;
  throw BadValue("reference to no object with id \"" + link.id + "\"");
}

TemplateRef SceneBuilder::resolveTemplate(const std::string& name) const {
  if (auto it = scene_->templates.find(name); it != scene_->templates.end()) return TemplateRef(it->second);
  throw BadValue("no template named \"" + name + "\"");
}

std::shared_ptr<Material> SceneBuilder::resolveMaterial(const std::string& name) const {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  // The first use of a name copies the constant asset into the shared map; later uses get that
  // same copy, so renderers naming one material share it and the asset stays unchanged.
  if (auto it = scene_->materials.find(name); it != scene_->materials.end())
    return materials_[name] = std::make_shared<Material>(*it->second);
  throw BadValue("no material named \"" + name + "\"");
}

// There is no tree under construction here, so ids are looked up only through the scene manager.
Ref<GameObject> LiveContext::resolveObject(const Link& link) const {
  Ref<GameObject> r = engine_.scenes().objectById(link.id);
  if (!r) throw BadValue("no object with id \"" + link.id + "\"");
  return r;
}

TemplateRef LiveContext::resolveTemplate(const std::string& name) const {
  TemplateRef t = engine_.scenes().findTemplate(name);
  if (!t.isSet()) throw BadValue("no template named \"" + name + "\" in the loaded scenes");
  return t;
}

std::shared_ptr<Material> LiveContext::resolveMaterial(const std::string& name) const {
  auto m = engine_.scenes().findMaterial(name);
  if (!m) throw BadValue("no material named \"" + name + "\" in the loaded scenes");
  return m;
}

}  // namespace fl
