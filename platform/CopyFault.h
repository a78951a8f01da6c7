#pragma once

namespace platform {

// Which side of a file's copy failed: the source could not be opened or read, it
// changed while it was copied, or the target could not be written.
enum class CopyFault { None, Source, SourceChanged, Target };

} // namespace platform
