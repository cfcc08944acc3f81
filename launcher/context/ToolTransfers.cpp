/*
 * Each scope pushes its own entry while it lives; stopTransfersOf flags a window's entries, which
 * each scope reads back through stopped().
 */
#include "launcher/context/ToolTransfers.h"

#include <algorithm>

namespace launcher {

void ToolTransfers::stopTransfersOf(const QWidget* window)
{
    for (Entry* entry : running_) {
        if (entry->window == window)
            entry->stopped = true;
    }
}

ToolTransferScope::ToolTransferScope(ToolTransfers& transfers, const QWidget* window) : transfers_(transfers)
{
    entry_.window = window;
    transfers_.running_.push_back(&entry_);
    // Signals only when the first transfer starts; nested transfers change nothing.
    if (transfers_.running_.size() == 1)
        emit transfers_.runningChanged(true);
}

ToolTransferScope::~ToolTransferScope()
{
    std::erase(transfers_.running_, &entry_);
    if (transfers_.running_.empty())
        emit transfers_.runningChanged(false);
}

}  // namespace launcher
