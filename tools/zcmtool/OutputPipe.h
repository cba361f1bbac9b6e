#pragma once
// A dump of a city is gigabytes.  Through a pipe of the default 64 KB the
// writer and the reader take turns every few kilobytes, and the switching
// costs more than writing the text; a wider pipe lets each side run longer.

namespace kartolo::zcmtool {

// When standard output is a pipe, widens it to what an unprivileged process
// may ask for; otherwise, or when the system refuses, leaves it as it is.
void WidenOutputPipe();

}  // namespace kartolo::zcmtool
