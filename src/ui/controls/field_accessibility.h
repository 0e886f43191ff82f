#pragma once

namespace ui {

// Qt 6.4 gives a field whose echo mode hides its text no accessible name at all, whatever its
// Accessible.name says, so a screen reader says only "password text". This installs an accessible
// interface for text fields that names such a field by its `label`, as every other field is named.
// Called once, before the first window.
void installFieldAccessibility();

} // namespace ui
