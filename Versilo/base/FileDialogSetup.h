// The open and save dialogs of both programs start from one filled structure: the full
// OPENFILENAMEA, which gives the explorer dialog with its places bar (the shorter sizes of
// older systems give the dialog without it), owner, filter, file buffer, title and default
// extension. Callers add their flags and, where they need one, a hook, and show the dialog
// through ShowOpenFileDialog or ShowSaveFileDialog, which bind comdlg32 at the first dialog
// rather than at the program's start.
#pragma once
#include <windows.h>
#include <commdlg.h>

// Clears ofn and fills it; filter is a NUL-separated list ending in two NULs, file a buffer
// of fileSize bytes holding the name the dialog starts with (or an empty text).
void InitFileDialog(OPENFILENAMEA* ofn, HWND owner, const char* filter, char* file, DWORD fileSize, const char* title,
                    const char* defaultExtension);

// GetOpenFileNameA and GetSaveFileNameA of comdlg32: TRUE when the user chose a file; FALSE
// when the dialog was cancelled or failed, and when comdlg32 cannot be loaded.
BOOL ShowOpenFileDialog(OPENFILENAMEA* ofn);
BOOL ShowSaveFileDialog(OPENFILENAMEA* ofn);
