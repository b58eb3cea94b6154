// Engine components for looks and sound: renderers with materials, the
// animation player and audio sources.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace fl {

enum class MeshShape { Box, Sphere, Cylinder, Plane, Capsule, Quad };

// Draws its object with a simple mesh and a material.
class Renderer : public Component {
 public:
  MeshShape mesh = MeshShape::Box;
  MaterialRef sharedMaterial;
  Vec3 size = Vec3::one();
  bool visible = true;

  // The renderer's own copy of its material, made on first use, so a change
  // (texture offset, colour) shows on this renderer alone.
  Material& material();
  void setMaterial(const MaterialRef& m);
  const Material* current() const { return instance_ ? instance_.get() : sharedMaterial.get(); }

 private:
  MaterialRef instance_;
};

enum class WrapMode { Once, Loop };

// Plays named clips. Headless it keeps which clip plays and how.
class Animation : public Component {
 public:
  std::vector<std::string> clips;
  std::string clip;  // the current clip
  WrapMode wrapMode = WrapMode::Loop;
  bool playAutomatically = true;

  void play();
  void play(const std::string& name);
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_ && enabled(); }
  int playCount() const { return playCount_; }
  double startedAt() const { return startedAt_; }
  void start() override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
  double startedAt_ = 0;
};

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;

  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const;
  int playCount() const { return playCount_; }
  double startedAt() const { return startedAt_; }
  void onEnable() override;
  void onDisable() override { playing_ = false; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
  double startedAt_ = 0;
};

}  // namespace fl
