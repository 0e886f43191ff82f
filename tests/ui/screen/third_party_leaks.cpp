#include "third_party_leaks.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// Allocations that the X server's client libraries keep until exit: the D-Bus connection Qt opens for
// accessibility and the shader compiler of the software renderer; and OpenSSL's per-thread state of
// a TLS thread still ending at exit. LeakSanitizer reads this list in
// the sanitized build; other builds never call it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libfontconfig.so\n"
           "leak:libcrypto.so\n"
           "leak:libssl.so\n";
}

namespace {

bool isRendererLibrary(const char* path) {
    return std::strstr(path, "libLLVM") || std::strstr(path, "_dri.so") || std::strstr(path, "libgallium") ||
           std::strstr(path, "mesa");
}

int pinIfRenderer(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name && isRendererLibrary(info->dlpi_name))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void pinRendererLibraries() {
    dl_iterate_phdr(pinIfRenderer, nullptr);
}
