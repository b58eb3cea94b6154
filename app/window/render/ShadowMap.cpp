/*
 * Places the sun's view over the level, decides on which frames its depth map is redrawn, and owns
 * the texture and framebuffer it is drawn into. The frame from shadowFrameFor() goes to
 * ShadowSchedule::next(), whose plan says which frame to sample with and whether to draw first.
 * Drawing happens between begin() and end().
 */
#include "app/window/render/ShadowMap.h"

#include <cmath>
#include <stdexcept>

#include "app/window/render/WorldScene.h"

namespace fl::window {

namespace {
constexpr float kDepthRange = 150;  // metres either side of the square's middle, along the light
}

ShadowFrame shadowFrameFor(const View& view, Vec3 towardsSun, float radius, int texels) {
  Vec3 heading{view.forward.x, 0, view.forward.z};
  // Looking straight up or down leaves no level heading to normalise, so a fixed one stands in.
  // The sun straight overhead gets the same treatment for r below.
  heading = heading.lengthSquared() > 1e-6f ? heading.normalized() : Vec3::forward();
  Vec3 centre = view.eye + heading * (radius * 0.6f);
  const Vec3 f = (towardsSun * -1.0f).normalized();
  Vec3 r = f.cross(Vec3::up());
  r = r.lengthSquared() > 1e-6f ? r.normalized() : Vec3::right();
  const Vec3 u = r.cross(f);
  const float texel = 2 * radius / static_cast<float>(texels);
  const float x = r.dot(centre), y = u.dot(centre);
  // Rounds the centre to the texel grid along r and u, leaving its depth alone. With radius 50 and
  // 1000 texels a texel is 0.1 m, so x = 12.34 moves to 12.3.
  centre += r * (std::round(x / texel) * texel - x) + u * (std::round(y / texel) * texel - y);
  Mat4 m = Mat4::identity();
  // Dividing by the half extents brings the square's edges, and the depth range, to -1 and 1 in
  // clip space.
  const Vec3 rows[3] = {r / radius, u / radius, f / kDepthRange};
  for (int i = 0; i < 3; ++i) {
    m.at(i, 0) = rows[i].x, m.at(i, 1) = rows[i].y, m.at(i, 2) = rows[i].z;
    m.at(i, 3) = -rows[i].dot(centre);
  }
  return {m, radius, centre};
}

ShadowSchedule::Plan ShadowSchedule::next(const ShadowFrame& wanted, bool anythingDrawn) {
  if (!anythingDrawn) {
    drawn_.reset();
    return {wanted, false};
  }
  // The flag allows one reuse after each redraw, so a still view alternates between drawing and
  // reusing.
  if (drawn_ && justDrawn_ && (wanted.centre - drawn_->centre).length() <= reuseMetres_) {
    justDrawn_ = false;
    return {*drawn_, false};
  }
  // Recorded before anything is drawn, so the caller must carry out a plan that says redraw.
  drawn_ = wanted;
  justDrawn_ = true;
  return {wanted, true};
}

ShadowMap::ShadowMap(int texels) : texels_(texels) {
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Compared as it is sampled; linear filtering blends four comparisons.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour output and reading are switched off; desktop OpenGL
  // may otherwise call the framebuffer incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
    throw std::runtime_error("the shadow map's framebuffer is incomplete (status " + std::to_string(status) + ")");
  }
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &depth_);
}

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, texels_, texels_);
  // glClear obeys both the scissor box and the depth mask, so either could leave old depths in the
  // map. end() restores neither.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::end(GLint previousFramebuffer, const GLint previousViewport[4]) {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
  glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
}

}  // namespace fl::window
