/*
 * Holds the installed OrderEditor in a file-level pointer that setOrderEditor replaces and
 * orderEditor reads.
 */
#include "ui/navigation/order_editor.h"

namespace ui {

namespace {
OrderEditor* installedOrderEditor = nullptr;
} // namespace

OrderEditor* orderEditor() {
    return installedOrderEditor;
}

void setOrderEditor(OrderEditor* editor) {
    installedOrderEditor = editor;
}

} // namespace ui
