// Lets tests make the file layer fail as a full disk, a read-only folder or a
// killed process would, so that every writer can be shown to leave the old
// file whole.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace zorvan {

// From now on, writes succeed for `budget` more bytes in all, then fail.
void failWritesAfterBytes(std::size_t budget);
// From now on, every open that could create or change a file fails, as in a
// folder that cannot be written: appends, temporary files of rewrites, lock
// files. Files that exist can still be read.
void failOpensForWriting();
// From now on, every open that would create a file fails, as in a folder
// that does not let the person create files but holds files they may write
// (a folder shared with other people): temporary files of rewrites, lock
// files and appends to a missing file fail; existing files can still be
// written.
void failFileCreation();
// The process dies (killed, no clean-up) once `budget` more bytes have been
// written, the bytes before that point already in the file.
void crashAfterBytes(std::size_t budget);
// The process dies (killed, no clean-up) at the kill point `count` places on
// from now (0: the next one). The file layer passes a kill point after every
// step that changes a file on disk (a write, a cut, a flush, a rename), so a
// sweep over count stops a writer at every moment between two such steps.
void crashAtKillPoint(std::size_t count);
// From now on, every flush of a file to the disk takes this much longer, as
// on a slow disk: a rewrite then holds its lock that long.
void delayFlushes(std::chrono::milliseconds delay);
// Everything succeeds again, at full speed.
void clearWriteFaults();

// Waits as delayFlushes asked; called by the file layer before a flush.
void waitBeforeFlush();

// Whether an open for writing is to fail; checked by the file layer.
bool writeOpensFail();
// Whether an open that would create a file is to fail; checked by the file
// layer.
bool fileCreationFails();

// Called by the file layer after each step that changes a file on disk; the
// process dies here when crashAtKillPoint asked for this point.
void killPoint();

// Writes all of data to file; false on any failure, the injected one included.
bool writeBytes(std::FILE* file, std::string_view data);

// For a file layer that writes with one system call per piece of data: how
// many of `size` bytes that call may write. A full disk gives fewer than
// `size` (the call writes what fits, the next one fails); a kill lands
// between two calls, so with crashAfterBytes the process dies here, before
// a call that would cross the point, and none of its bytes reach the file.
std::size_t bytesAllowedToWrite(std::size_t size);

}  // namespace zorvan
