#pragma once
// The two probes the start-up sequence and the tool launch ask: is a file on the site, is a
// folder there. Neither raises an error: a probe that cannot tell answers false.

#include <QString>

#include <functional>

namespace launcher {

// True only when a HEAD request for url answers 200 (redirections followed).
// An address that starts with neither "http:" nor "https:" in any case gets "http://" in front.
// A caller on a worker thread may pass whileWaiting, called every few tens of milliseconds
// while the server keeps it waiting: answering false abandons the request (the answer is false).
bool HttpExists(const QString& url, const std::function<bool()>& whileWaiting = {});

// True when a listing of the folder finds at least one entry.
bool DirExists(const QString& path);

}  // namespace launcher
