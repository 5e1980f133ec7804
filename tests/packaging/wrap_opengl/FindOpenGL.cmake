# Stands in for CMake's FindOpenGL on a Mac, which finds the SDK's OpenGL.framework and makes
# OpenGL::GL of it. Its IMPORTED_LOCATION is the framework's folder itself from CMake 3.28 on
# (LOCATION=folder), the library inside it before (LOCATION=library); Qt's own FindWrapOpenGL.cmake,
# after 6.5, names both forms. SDK is the folder standing for the SDK.
set(OPENGL_gl_LIBRARY "${SDK}/System/Library/Frameworks/OpenGL.framework")
set(OPENGL_INCLUDE_DIR "${OPENGL_gl_LIBRARY}/Headers")
add_library(OpenGL::GL UNKNOWN IMPORTED)
if(LOCATION STREQUAL folder)
  set_target_properties(OpenGL::GL PROPERTIES IMPORTED_LOCATION "${OPENGL_gl_LIBRARY}")
else()
  set_target_properties(OpenGL::GL PROPERTIES IMPORTED_LOCATION "${OPENGL_gl_LIBRARY}/OpenGL.tbd")
endif()
set(OpenGL_FOUND TRUE)
set(OPENGL_FOUND TRUE)
