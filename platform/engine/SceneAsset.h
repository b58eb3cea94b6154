// A scene file as read and checked, before any object exists. The loader
// makes it on a background thread; SceneBuilder turns it into objects on
// the main thread.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Value.h"

namespace fl {

struct ClassInfo;
struct FieldInfo;
struct Material;

struct ComponentAsset {
  const ClassInfo* cls = nullptr;
  bool enabled = true;
  std::vector<std::pair<const FieldInfo*, Value>> fields;
};

struct ObjectAsset {
  std::string id;  // optional; what references name
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position{};
  Vec3 rotation{};  // Euler angles, degrees
  Vec3 scale = Vec3::one();
  std::vector<ComponentAsset> components;
  std::vector<ObjectAsset> children;
};

struct TemplateAsset {
  std::string name;
  ObjectAsset root;
};

struct SceneAsset {
  std::string name;
  std::string file;  // for messages
  std::vector<ObjectAsset> objects;
  std::map<std::string, std::shared_ptr<const TemplateAsset>, std::less<>> templates;
  std::map<std::string, std::shared_ptr<const Material>, std::less<>> materials;
};

// A scene file that cannot be used: one message naming the file, the object
// path and the field.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads and checks a scene file's text. Throws SceneError. An object written
// as {"include": "path"} is read from that file, relative to includeDir
// (empty: includes are refused).
std::shared_ptr<const SceneAsset> parseScene(std::string_view text, const std::string& fileLabel,
                                             const std::filesystem::path& includeDir = {});

}  // namespace fl
