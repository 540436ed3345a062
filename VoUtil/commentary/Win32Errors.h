// The HRESULT of a failed file call. A call that failed without setting an error gets the
// caller's fallback, so that a failure is never answered as success.
#pragma once
#include <windows.h>

inline HRESULT Win32Error(DWORD err, DWORD fallback = ERROR_ACCESS_DENIED) {
    return HRESULT_FROM_WIN32(err ? err : fallback);
}

inline HRESULT LastWin32Error(DWORD fallback = ERROR_ACCESS_DENIED) { return Win32Error(GetLastError(), fallback); }

// A failed write: a full disk is told as the storage code tells it.
inline HRESULT WriteError(DWORD err) {
    if (err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL) return STG_E_MEDIUMFULL;
    return Win32Error(err, ERROR_WRITE_FAULT);
}
