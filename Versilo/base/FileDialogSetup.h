// The open and save dialogs of both programs start from one filled structure: the full
// OPENFILENAMEA, which gives the explorer dialog with its places bar (the shorter sizes of
// older systems give the dialog without it), owner, filter, file buffer, title and default
// extension. Callers add their flags and, where they need one, a hook, and show the dialog
// through ShowOpenFileDialog or ShowSaveFileDialog, which bind comdlg32 at the first dialog
// rather than at the program's start.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "MessageText.h"

// Room of a filter list made from a string resource: its text, its NUL and the second NUL.
constexpr int kFilterCapacity = kTextCapacity + 1;

// A filter list from a text whose "|" separate descriptions and patterns: every "|" becomes
// a NUL and the list ends in two NULs, with or without a closing "|". The text is walked by
// whole characters (a trail byte of a double-byte character may be "|"). False when it does
// not fit in size bytes (filter is then an empty list).
bool MakeFileFilter(const char* text, char* filter, int size);
// The filter list of string resource id into a buffer of kFilterCapacity bytes. Returns buffer.
char* LoadFilterString(char* buffer, UINT id);

// Clears ofn and fills it; filter is a NUL-separated list ending in two NULs, file a buffer
// of fileSize bytes holding the name the dialog starts with (or an empty text).
void InitFileDialog(OPENFILENAMEA* ofn, HWND owner, const char* filter, char* file, DWORD fileSize, const char* title,
                    const char* defaultExtension);

// GetOpenFileNameA and GetSaveFileNameA of comdlg32: TRUE when the user chose a file; FALSE
// when the dialog was cancelled or failed, and when comdlg32 cannot be loaded.
BOOL ShowOpenFileDialog(OPENFILENAMEA* ofn);
BOOL ShowSaveFileDialog(OPENFILENAMEA* ofn);
