// Allocations that the X server's client libraries keep until exit: the D-Bus connection Qt opens for
// accessibility and the shader compiler of the software renderer. LeakSanitizer reads this list in
// the sanitized build; other builds never call it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libfontconfig.so\n";
}
