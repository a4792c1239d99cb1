#pragma once

namespace lumiro::report {

// Sets the heap up for writing PDF pages; called once at the start of each
// program that writes reports, before its threads start.
//
// Qt's PDF writer takes two fresh 10 MB buffers to compress every page it
// writes. With glibc's own thresholds they come from the top of the heap,
// which is handed back to the system after each page and faulted in again
// for the next: about half the time of writing a long report went there.
// Blocks under 32 MB now always come from the heap and up to 64 MB of free
// heap is kept (what glibc itself settles on once a 32 MB block is freed).
// Elsewhere than glibc it does nothing.
void keepHeapForPdfPages();

} // namespace lumiro::report
