#pragma once
// The OpenGL entry points. Core-profile names only, so the code stays within GLES 3.0, which is
// what the browser gives.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
