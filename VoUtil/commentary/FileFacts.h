// FileFacts: what a save must know of the notes file before it writes: the file a link
// leads to, how many names it has, the attributes and creation time it keeps, and a stamp
// (size, last write, identity) that tells whether another program has written it since.
#pragma once
#include <windows.h>
#include <string>

struct FileStamp {
    ULONGLONG size = 0;
    ULONGLONG lastWrite = 0;
    DWORD volume = 0;
    ULONGLONG index = 0;
    bool known = false;

    bool operator==(const FileStamp& o) const {
        return known && o.known && size == o.size && lastWrite == o.lastWrite && volume == o.volume &&
               index == o.index;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

struct FileFacts {
    std::wstring target;  // the file itself: a symbolic link resolved
    DWORD attributes = 0;
    DWORD names = 1;      // hard links: more than one means the file must be written in place
    FILETIME created = {};
    FileStamp stamp;
};

// The facts of an existing file. Needs no read access, so it answers while the file is held
// open exclusively (by the commentary's own storage, say).
HRESULT ReadFileFacts(const std::wstring& path, FileFacts* facts);
// The stamp alone (a link is followed, but its target's name is not looked up); an empty
// stamp when the file cannot be examined, and then the error.
HRESULT ReadFileStamp(const std::wstring& path, FileStamp* stamp);
FileStamp ReadFileStamp(const std::wstring& path);
// The stamp of an open file; an empty stamp when it cannot be examined.
FileStamp ReadFileStamp(HANDLE file);
// Compares a file with bytes given in consecutive slices, from the file's start.
class FileComparer {
public:
    explicit FileComparer(HANDLE file) : file_(file) {}
    // The next slice; a read failure is answered, a difference only remembered.
    HRESULT Next(const BYTE* data, size_t size);
    // S_OK when every slice matched and the file ends after them, else S_FALSE.
    HRESULT Finish();

private:
    HANDLE file_;
    bool differs_ = false;
    std::string buffer_;
};
