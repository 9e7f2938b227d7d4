#pragma once

// Included by exactly one source of each test program.
#ifdef __SANITIZE_ADDRESS__
// Fontconfig keeps its configuration until the process ends; nothing asks it to free it. Qt frees
// the callback of a host-name look-up only when its answer is delivered, so one whose socket goes
// while a silent name server keeps it waiting stays.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:lookupHost\n";
}
#endif
