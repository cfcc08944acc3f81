#pragma once
// What the file tests look at beyond Qt: a file's identity on its disk (so that a test can tell
// a file left in place from a new one under the same name), its POSIX mode, links and pipes.
// Each operating system has its own.

#include <QString>

#include <cstdint>

namespace testsupport {

// The identity of the path itself (a link is not followed): equal for the same file, different
// for another one; 0 when there is nothing at the path.
std::uint64_t fileIdentity(const QString& path);

// The POSIX type and mode bits of the path itself (a link is not followed); 0 when there is
// nothing there, and always 0 where files have no such mode (Windows).
unsigned fileMode(const QString& path);

// Makes a symbolic link at link to target; false where that cannot be done (Windows without the
// privilege, Wine).
bool makeSymbolicLink(const QString& target, const QString& link);

// Why a test of links was skipped.
inline constexpr const char* kNoSymbolicLinks = "symbolic links cannot be made here";

// Makes a named pipe at path; false where a pipe cannot lie in a folder (Windows).
bool makeNamedPipe(const QString& path);

// Gives the folder or file at path to another account (nobody) and opens it to everyone (mode
// 0777); false where that cannot be done (only root may, and never on Windows).
bool giveToAnotherAccountOpenToAll(const QString& path);

// Leaves at path a local socket bound and closed, as a killed process leaves it; false where
// local sockets leave nothing behind (Windows's named pipes).
bool leaveDeadLocalSocket(const QString& path);

}  // namespace testsupport
