#pragma once

#include <string>

namespace synchro {

// Appends a finite floating-point number in the shortest decimal form that reads back as the same
// number, always with a fractional part for whole values ("3.0"). Plain decimal notation is used
// from 1e-6 up to below 1e21, exponent notation outside ("1e+21", "1.5e-7"); -0.0 is "-0.0".
void appendShortestDouble(std::string& out, double d);

} // namespace synchro
