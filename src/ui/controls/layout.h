#pragma once

namespace ui {

// The side-by-side card list and card, the wide history and summary tables.
inline bool isWideLayout(double windowWidth) {
    return windowWidth >= 700;
}
// The wide layout of the order editor.
inline bool isWideObjedLayout(double windowWidth) {
    return windowWidth >= 900;
}

} // namespace ui
