// The system libraries the window loads keep a few allocations until the
// process ends (D-Bus, which SDL opens; X11 and Mesa, which SDL and libGL
// load at run time). They are not ours: the leak checker skips them. The
// libraries SDL loads itself are kept loaded, or their frames would show
// only as unknown modules once SDL closes them.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libXext.so\n"
         "leak:libXi.so\n"
         "leak:libXrandr.so\n"
         "leak:libXcursor.so\n"
         "leak:libxkbcommon.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:swrast_dri.so\n"
         "leak:libLLVM\n";
}

namespace {
const bool kept = [] {
  for (const char* lib : {"libX11.so.6", "libXext.so.6", "libXi.so.6", "libXrandr.so.2", "libXcursor.so.1",
                          "libxkbcommon.so.0", "libXss.so.1", "libXfixes.so.3", "libGLX_mesa.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  return true;
}();
}  // namespace
