// One web process for all the program's web views.
//
// WebKit runs a web process per view unless a view is made related to
// another. Every view the program makes (the form pages, the preview and
// protocol windows, the print jobs) is related to one hidden view, so they
// share its process: one process to start, one set of libraries and caches
// in memory. When that process ends, every view hears of it and loads its
// page again; the hidden view starts the next shared process first.
#pragma once

namespace tarvik {

// Starts the shared web process ahead of the first view, so that the first
// page does not wait for it. Safe to call more than once.
void StartWebProcess();

}  // namespace tarvik
