// The program's entry. The crash handler is a static object, so that it is
// in force before anything else of the program runs and until the process
// ends.
#include "CTarvikApp.h"
#include "Kestrel.h"

namespace {

struct RQCrashHandler {
    RQCrashHandler() { StartExceptionHandler(); }
    ~RQCrashHandler() { StopExceptionHandler(); }
    RQCrashHandler(const RQCrashHandler&) = delete;
    RQCrashHandler& operator=(const RQCrashHandler&) = delete;
};

RQCrashHandler crashHandler;

}  // namespace

wxIMPLEMENT_APP(CTarvikApp);
