// IVoLexicon: one commentary or packaged lexicon as its callers see it (entries, titles,
// keys, article texts, access and protection), and the identifiers of the lexicon classes.
#pragma once
#include <windows.h>
#include <oaidl.h>

struct IBibleLangStat;
struct IRyLanguage;

// {BE8D63F6-C3E3-429C-92E8-FAD60BF26102}
extern "C" const IID IID_IVoLexicon;
// {AFF0CDAF-359B-42CD-8633-3593D031C23F}
extern "C" const CLSID CLSID_VoUserLex;
// {914018AF-C282-439F-B43A-66247BF500B4}
extern "C" const CLSID CLSID_VoZipLex;

// Positions index the visible title list (0-based); ids are entry numbers + 1.
struct IVoLexicon : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OpenText() = 0;
    virtual HRESULT STDMETHODCALLTYPE CloseText() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLexiconType(int* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsTextOpen(VARIANT_BOOL* open) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetName(char* buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryCount(int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryTitle(int position, char* buffer, unsigned max) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryKind(int position, int* kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryCountOfKind(int kind, int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindEntry(const char* title, int* position, VARIANT_BOOL* exact) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryId(int position, int* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryReference(int position, int* reference) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindEntryByKey(const char* text, int* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindEntryForReference(int reference, BOOL exactOnly, int* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryPosition(int id, int* position) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryText(int id, char* buffer, int max) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEntryTextLength(int id, int* length) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLanguage(IRyLanguage** language) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLangStat(IBibleLangStat** langStat) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsOpenReadOnly(VARIANT_BOOL* readOnly) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAccess(int* flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProtection(int* level) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProtection(int level) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock(const char* password) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPassword(const char* oldPassword, const char* newPassword) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetEntryText(int id, const char* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddEntry(const char* title, int* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteEntry(int id) = 0;
    virtual HRESULT STDMETHODCALLTYPE RenameEntry(int* id, const char* newTitle) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetReserved(int* value) = 0;
};

// Access flags of GetAccess.
enum VoLexAccess { kLexNoChanges = 1, kLexTextsScrambled = 2 };

// What IPersistFile::Load and OpenVoLexFile answer for a notes file that reads correctly
// but whose compound-file directory could not be rewritten without damage (a name-length
// field that disagrees with its name): the commentary is open read-only.
constexpr HRESULT VO_S_READONLYDAMAGED = MAKE_HRESULT(SEVERITY_SUCCESS, FACILITY_ITF, 0x0201);
constexpr HRESULT VO_E_FILECHANGED = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0202);
// What IPersistFile::Load and OpenVoLexFile answer for a notes file that opened, while
// copies that hold notes the file does not (kept by saves that could not write the file)
// lie on disk: the thread's error information has their full paths as its description,
// one a line. Only copies that hold a note the file lacks are named (an entry it does not
// have, or another text for one); a copy whose notes the file holds stays on disk, unnamed.
// A Load that fails names every such copy, and a journal (a path ending in ".journal") that
// waits beside the file: a write in place that this or a later open finishes.
constexpr HRESULT VO_S_UNSAVEDNOTESKEPT = MAKE_HRESULT(SEVERITY_SUCCESS, FACILITY_ITF, 0x0203);
// What IPersistFile::Load and OpenVoLexFile answer when a journal of a write in place lies
// beside the file and the open cannot tell whether that write finished (the copy of the file
// as last saved, which tells it, is gone), while the file lacks notes the journal holds: the
// file is not opened, and the journal stays where it is, named in the error information.
constexpr HRESULT VO_E_UNFINISHEDWRITE = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0204);
// What SetEntryText answers for a text longer than kMaxNoteLength; the entry keeps its text.
constexpr HRESULT VO_E_NOTETOOLONG = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0205);
// The longest note text, in bytes without its NUL, that a commentary takes and reads back.
constexpr int kMaxNoteLength = (64 << 20) - 1;
