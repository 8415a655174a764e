#pragma once
// What the system counts of another process's work, read where the system keeps it.
#include <QtGlobal>

namespace proc {

// The bytes process `pid` has read and written through its system calls so far, or -1 when the
// system does not tell (the process has ended, or the counts are not readable).
qint64 ioBytes(qint64 pid);

}  // namespace proc
