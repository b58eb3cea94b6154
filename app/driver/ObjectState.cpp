/*
 * Turns a live scene object into the JSON object that the driver's queries answer with.
 * objectState writes the keys that hold for an object of this kind or another, then adds keys for
 * the widgets it finds, so a reader has to test for a widget key before using it. componentState
 * starts from that result and adds one key. Nothing is cached, so each call reads the object
 * afresh.
 */
#include "app/driver/ObjectState.h"

#include "platform/engine/Widgets.h"

namespace fl::app {

namespace {

Json vec3Json(Vec3 v) { return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }
Json quatJson(Quat q) { return Json::array({floatJson(q.x), floatJson(q.y), floatJson(q.z), floatJson(q.w)}); }
Json colorJson(Color c) { return Json::array({floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)}); }

}  // namespace

Json objectState(const GameObject& o) {
  Json s = Json::object();
  s["name"] = o.name();
  s["path"] = o.path();
  s["tag"] = o.tag();
  s["active"] = o.activeSelf();
  s["activeInHierarchy"] = o.activeInHierarchy();
  s["position"] = vec3Json(o.position());
  s["rotation"] = quatJson(o.rotation());
  s["scale"] = vec3Json(o.lossyScale());
  if (const Text* text = o.getComponent<Text>()) {
    s["text"] = text->text;
    s["textColor"] = colorJson(text->color);
  }
  if (const Image* image = o.getComponent<Image>()) {
    s["fill"] = floatJson(image->fillAmount());
    // Null here means an Image without a sprite; an object without an Image has no "sprite" key.
    s["sprite"] = image->sprite.isSet() ? Json(image->sprite.name) : Json(nullptr);
    s["imageColor"] = colorJson(image->color);
    s["imageEnabled"] = image->enabled();
  }
  if (const Button* button = o.getComponent<Button>()) s["interactable"] = button->interactable;
  if (!o.components().empty()) {
    Json names = Json::array();
    for (const auto& c : o.components()) names.push_back(c->className());
    s["components"] = std::move(names);
  }
  return s;
}

Json componentState(const Component& c) {
  Json s = objectState(c.gameObject());
  s["enabled"] = c.enabled();
  return s;
}

}  // namespace fl::app
