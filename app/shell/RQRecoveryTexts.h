// RQRecoveryTexts: the texts a pass of the recovery copy needs of the
// report, made on a thread of their own from the pass's private copy of
// the document: its exchange text, to tell whether the report differs from
// the one last opened, created or saved, and when it does its extended text,
// the copy itself. For a table of thousands of rows that is megabytes of
// XML: the user interface thread waits for it in the event loop instead.
//
// The thread owns what it reads (the document copy and the unchanged text)
// and writes only into this object, which it shares with the caller; a
// caller that stops waiting simply lets go of its share.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "TarvikDocument.h"

struct RQRecoveryTexts {
    // Starts the thread; Ready() turns true when the texts are made, and
    // the main loop is woken then.
    static std::shared_ptr<const RQRecoveryTexts> Make(std::shared_ptr<RQTarvikDocument> report,
                                                       std::string unchangedText);

    bool Ready() const { return ready.load(std::memory_order_acquire); }

    // The report's exchange text equals the unchanged one.
    bool unchanged = false;
    // The extended text, made only when the report changed.
    std::string extended;
    std::atomic<bool> ready{false};
};
