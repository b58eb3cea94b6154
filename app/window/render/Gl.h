// OpenGL for the window front end. Only calls that OpenGL ES 3.0 also has
// are used, so the same renderer can serve phones and browsers.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
