#pragma once
// The few things the test servers do with the operating system's sockets themselves.

namespace testsupport {

// A port on 127.0.0.1 where nothing listens now.
int unusedLoopbackPort();

// A peer that closes its connection mid-answer must not end the test process.
void ignoreBrokenPipes();

}  // namespace testsupport
