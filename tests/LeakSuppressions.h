#pragma once

// Included by exactly one source of each test program.
#ifdef __SANITIZE_ADDRESS__
// Fontconfig keeps its configuration until the process ends; nothing asks it to free it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
#endif
