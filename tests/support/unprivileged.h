#pragma once

namespace test {

// File modes do not bind root. Run as root, this reruns the current test in a child process as the
// user nobody (its own temporary folder as home, temporary and working folder, the X authority
// copied into it), expects the child to pass, and answers false: the caller returns at once. Where
// modes bind this process it answers true and the test goes on. Where nobody cannot reach the
// build (a checkout in a private folder) the test is skipped with a message, and it answers false.
//   if (!test::runWhereModesBind()) return;
bool runWhereModesBind();

// The user id the rerun takes.
inline constexpr unsigned kUnprivilegedId = 65534; // nobody and nogroup on Debian

} // namespace test
