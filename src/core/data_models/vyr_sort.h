#pragma once

#include <QObject>

namespace razeni {
Q_NAMESPACE

// Order of the products inside a category.
enum class VyrSort {
    jmeno,    // by name
    cislo,    // by product number, products without one last
    poradiTO, // by position in the catalogue
};
Q_ENUM_NS(VyrSort)

} // namespace razeni

using razeni::VyrSort;
