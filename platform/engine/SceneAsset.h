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
  friend bool operator==(const ComponentAsset&, const ComponentAsset&) = default;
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
  friend bool operator==(const ObjectAsset&, const ObjectAsset&) = default;
};

struct TemplateAsset {
  std::string name;
  ObjectAsset root;
  friend bool operator==(const TemplateAsset&, const TemplateAsset&) = default;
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

// Which reader reads a file. Fast: simdjson's document, included files read
// once and copied to each place; it hands anything else (and every
// refusal, to be worded) to the exact reader. Exact: nlohmann-json's tree,
// each placement edited and read again; the only one in a build without
// simdjson. Both give the same scene or the same refusal.
enum class SceneReader : uint8_t { Fast, Exact };

// Reads and checks a scene file's text. Throws SceneError. An object written
// as {"include": "path"} is read from that file, relative to includeDir
// (empty: includes are refused).
std::shared_ptr<const SceneAsset> parseScene(std::string_view text, const std::string& fileLabel,
                                             const std::filesystem::path& includeDir = {},
                                             SceneReader reader = SceneReader::Fast);

}  // namespace fl
