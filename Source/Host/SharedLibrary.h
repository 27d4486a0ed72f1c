// The system's loader: a library file mapped into the process (dlopen on
// Linux, LoadLibrary on Windows) and the functions it exports.
#pragma once

#include <string>

// The library's handle; null when the system refuses it, with its reason in Reason.
void* OpenSharedLibrary(const std::string& Path, std::string& Reason);
// The export Name, or null.
void* SharedLibrarySymbol(void* Handle, const char* Name);
// Gives the handle back; false when the system reports a failure.
bool CloseSharedLibrary(void* Handle);
// Whether the library at Path is mapped into the process, through any handle.
bool IsSharedLibraryLoaded(const std::string& Path);
