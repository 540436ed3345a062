// A function of a system library that only a dialog or a command needs, bound at its first
// call instead of at the program's start: the library loads then and stays loaded for the
// rest of the process, as a statically imported one would. Loading a library costs time
// at start (its own and its dependencies' initialisation) that the first paint should not
// wait for.
#pragma once
#include <windows.h>
#include "Handles.h"

// The function name of library, or null when the library or the function is missing.
template <class Fn>
Fn BindSystemFunction(const char* library, const char* name) {
    HMODULE module = ::GetModuleHandleA(library);
    if (!module) module = ::LoadLibraryA(library);
    if (!module) return nullptr;
    return GetProc<Fn>(module, name);
}
