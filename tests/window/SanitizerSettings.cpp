// The system libraries the window loads keep a few allocations until the
// process ends (D-Bus, which SDL opens; X11 and Mesa, which SDL and libGL
// load at run time). They are not ours: the leak checker skips them. The
// libraries SDL loads itself are kept loaded, or their frames would show
// only as unknown modules once SDL closes them.
//
// Thread-local storage is not scanned: with the software renderer's worker
// threads, the leak checker's walk of the loader's dynamic TLS blocks met
// ranges that were no longer mapped and aborted the binary ("Tracer caught
// signal 11") on small or busy machines. Without that walk, the loader's own
// bookkeeping, GLib's per-thread data and SDL's per-thread error text (held
// only from TLS) look leaked; they are not ours either. The cost: a leak of
// something SDL allocated for us (a surface never freed) goes unseen here;
// our own allocations are still checked.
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
         "leak:libLLVM\n"
         "leak:libglib-2.0.so\n"
         "leak:libSDL2-2.0.so\n"
         "leak:add_to_global_resize\n"
         "leak:_dl_map_object_deps\n";
}

extern "C" const char* __lsan_default_options() { return "use_tls=0:print_suppressions=0"; }

namespace {
const bool kept = [] {
  for (const char* lib : {"libX11.so.6", "libXext.so.6", "libXi.so.6", "libXrandr.so.2", "libXcursor.so.1",
                          "libxkbcommon.so.0", "libXss.so.1", "libXfixes.so.3", "libGLX_mesa.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  return true;
}();
}  // namespace
