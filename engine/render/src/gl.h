#pragma once
// The OpenGL entry points. Core-profile names only, so the code stays within GLES 3.0.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
