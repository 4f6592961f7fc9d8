#pragma once

#include <QImage>

namespace melvort {

// The small pictures of the instruments, drawn once and kept for the run.

// "forward": the in/out channel's arrow, 20 x 28.
const QImage& ForwardPicture();
// "filerec": the file recorder's mark, 24 x 20.
const QImage& FileRecPicture();
// "ausgang4": the send icon, 100 x 100, with the background 221,221,221 to be drawn
// transparent. Taken from the program's icons when they are present.
const QImage& SendIconPicture();

}  // namespace melvort
