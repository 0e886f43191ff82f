#pragma once

#include "core/db/open_failure.h"

#include <QString>

namespace ui {

// What the screen of a database that cannot be opened says.
struct DbFailureTexts {
    QString title;  // the heading
    QString lead;   // what happened, ending before the path
    QString place;  // the file or folder concerned
    QString safety; // what is safe
    QString advice; // the ways on
    QString detail; // the diagnostic, for whoever helps
    bool canStartOver = false;
    friend bool operator==(const DbFailureTexts&, const DbFailureTexts&) = default;
};

DbFailureTexts dbFailureTexts(const db::OpenFailure& failure);

} // namespace ui
