/*
 * Keeps the material, animation and sound state of the media components; playing only sets a flag,
 * a count and a start time. The FL_CLASS blocks at the end register the fields that are set by
 * name.
 */
#include "platform/engine/Media.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"

FL_ENUM_NAMES(fl::MeshShape, "Box", "Sphere", "Cylinder", "Plane", "Capsule", "Quad");
FL_ENUM_NAMES(fl::WrapMode, "Once", "Loop");

namespace fl {

Material& Renderer::material() {
  // Copied once, so later edits to the shared material do not reach a renderer that already has
  // its own.
  if (!instance_) instance_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
  return *instance_;
}

void Renderer::setMaterial(const MaterialRef& m) {
  sharedMaterial = m;
  // Without this, current() would go on returning the copy of the previous material.
  instance_.reset();
}

void Animation::play() {
  playing_ = true;
  ++playCount_;
  startedAt_ = engine().time().time;
}

void Animation::play(const std::string& name) {
  clip = name;
  play();
}

void Animation::start() {
  // A clip already started by code is not restarted or counted twice.
  if (playAutomatically && !clip.empty() && !playing_) play();
}

void AudioSource::play() {
  playing_ = true;
  ++playCount_;
  startedAt_ = engine().time().unscaledTime;
}

// Pausing leaves playing_ alone, so the source reports playing again once the pause ends.
bool AudioSource::isPlaying() const { return playing_ && isActiveAndEnabled() && !engine().services().audioPaused; }

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

}  // namespace fl

using namespace fl;

FL_CLASS(Renderer, "Renderer") {
  c.field("mesh", &Renderer::mesh).field("material", &Renderer::sharedMaterial).field("size", &Renderer::size)
      .field("visible", &Renderer::visible);
}

FL_CLASS(Animation, "Animation") {
  c.field("clips", &Animation::clips).field("clip", &Animation::clip).field("wrapMode", &Animation::wrapMode)
      .field("playAutomatically", &Animation::playAutomatically);
}

FL_CLASS(AudioSource, "AudioSource") {
  c.field("clip", &AudioSource::clip).field("loop", &AudioSource::loop).field("playOnAwake", &AudioSource::playOnAwake)
      .field("volume", &AudioSource::volume);
}
