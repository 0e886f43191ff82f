#pragma once

// Keeps the OpenGL driver and its shader compiler loaded until the process ends. The driver unloads
// them when the last context goes, and LeakSanitizer then cannot name the library that kept its
// allocations (so its suppressions cannot match them).
void pinRendererLibraries();
