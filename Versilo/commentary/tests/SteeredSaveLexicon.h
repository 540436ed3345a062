// A notes file's real commentary behind an object whose saves the test steers: every call
// goes to the commentary, except IPersistFile::Save while a failure is set, which answers
// that failure and, with a description, sets the thread's error info as the library does
// when it kept the unsaved notes in a copy on disk, and SetEntryText while a text failure is
// set, which answers it and leaves the entry's text as it was. SteerSaves puts it in as the records'
// opener for the files of one name; the test reaches it through the record's commentary.
// SteerOpens puts in an opener whose opens of the files of one name answer as the test says,
// with the error info the library gives when copies on disk hold notes the file does not.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <cstring>
#include <string>
#include "ComPtr.h"
#include "LexiconItem.h"
#include "OleHandles.h"
#include "VoUtil.h"

// Sets the thread's error info with description, as the library reports a kept copy.
inline void SetErrorDescription(const std::wstring& description) {
    ComPtr<ICreateErrorInfo> create;
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(CreateErrorInfo(create.Put())) &&
        SUCCEEDED(create->SetDescription(const_cast<LPOLESTR>(description.c_str()))) &&
        SUCCEEDED(create->QueryInterface(IID_IErrorInfo, info.PutVoid())))
        SetErrorInfo(0, info.Get());
}

// Whether path names a file called fileName (case ignored).
inline bool IsFileNamed(const char* path, const std::string& fileName) {
    const char* name = path ? std::strrchr(path, '\\') : nullptr;
    return name && lstrcmpiA(name + 1, fileName.c_str()) == 0;
}

class SteeredSaveLexicon : public IVoLexicon, public IPersistFile {
public:
    // The failure of the next saves (S_OK lets them through) and the error info's description
    // (none when empty).
    HRESULT failure = S_OK;
    std::wstring description;
    int saves = 0;
    // The failure of the next SetEntryText calls (S_OK lets them through).
    HRESULT textFailure = S_OK;

    explicit SteeredSaveLexicon(IVoLexicon* inner) : inner_(inner) { inner_->QueryInterface(IID_IPersistFile, file_.PutVoid()); }
    virtual ~SteeredSaveLexicon() = default;

    // The steered object behind a record's commentary, or null.
    static SteeredSaveLexicon* Behind(IVoLexicon* lexicon) {
        ComPtr<IUnknown> probe;
        if (!lexicon || FAILED(lexicon->QueryInterface(kIid, probe.PutVoid()))) return nullptr;
        return static_cast<SteeredSaveLexicon*>(static_cast<IVoLexicon*>(probe.Get()));
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // The program holds commentaries as IVoLexicon pointers and asks only for the
        // persistence interfaces; everything else is the commentary's own.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIid)) {
            *out = static_cast<IVoLexicon*>(this);
        } else if (IsEqualIID(iid, IID_IPersistFile) && file_) {
            *out = static_cast<IPersistFile*>(this);
        } else {
            return inner_->QueryInterface(iid, out);
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (!n) delete this;
        return static_cast<ULONG>(n);
    }

    // IPersistFile
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { return file_->GetClassID(id); }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return file_->IsDirty(); }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR path, DWORD mode) override { return file_->Load(path, mode); }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR path, BOOL remember) override {
        ++saves;
        if (SUCCEEDED(failure)) return file_->Save(path, remember);
        if (!description.empty()) SetErrorDescription(description);
        return failure;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR path) override { return file_->SaveCompleted(path); }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* path) override { return file_->GetCurFile(path); }

    // IVoLexicon
    HRESULT STDMETHODCALLTYPE OpenText() override { return inner_->OpenText(); }
    HRESULT STDMETHODCALLTYPE CloseText() override { return inner_->CloseText(); }
    HRESULT STDMETHODCALLTYPE GetLexiconType(int* type) override { return inner_->GetLexiconType(type); }
    HRESULT STDMETHODCALLTYPE IsTextOpen(VARIANT_BOOL* open) override { return inner_->IsTextOpen(open); }
    HRESULT STDMETHODCALLTYPE GetName(char* buffer) override { return inner_->GetName(buffer); }
    HRESULT STDMETHODCALLTYPE GetEntryCount(int* count) override { return inner_->GetEntryCount(count); }
    HRESULT STDMETHODCALLTYPE GetEntryTitle(int position, char* buffer, unsigned max) override {
        return inner_->GetEntryTitle(position, buffer, max);
    }
    HRESULT STDMETHODCALLTYPE GetEntryKind(int position, int* kind) override {
        return inner_->GetEntryKind(position, kind);
    }
    HRESULT STDMETHODCALLTYPE GetEntryCountOfKind(int kind, int* count) override {
        return inner_->GetEntryCountOfKind(kind, count);
    }
    HRESULT STDMETHODCALLTYPE FindEntry(const char* title, int* position, VARIANT_BOOL* exact) override {
        return inner_->FindEntry(title, position, exact);
    }
    HRESULT STDMETHODCALLTYPE GetEntryId(int position, int* id) override { return inner_->GetEntryId(position, id); }
    HRESULT STDMETHODCALLTYPE GetEntryReference(int position, int* reference) override {
        return inner_->GetEntryReference(position, reference);
    }
    HRESULT STDMETHODCALLTYPE FindEntryByKey(const char* text, int* id) override {
        return inner_->FindEntryByKey(text, id);
    }
    HRESULT STDMETHODCALLTYPE FindEntryForReference(int reference, BOOL exactOnly, int* id) override {
        return inner_->FindEntryForReference(reference, exactOnly, id);
    }
    HRESULT STDMETHODCALLTYPE GetEntryPosition(int id, int* position) override {
        return inner_->GetEntryPosition(id, position);
    }
    HRESULT STDMETHODCALLTYPE GetEntryText(int id, char* buffer, int max) override {
        return inner_->GetEntryText(id, buffer, max);
    }
    HRESULT STDMETHODCALLTYPE GetEntryTextLength(int id, int* length) override {
        return inner_->GetEntryTextLength(id, length);
    }
    HRESULT STDMETHODCALLTYPE GetLanguage(IRyLanguage** language) override { return inner_->GetLanguage(language); }
    HRESULT STDMETHODCALLTYPE GetLangStat(IBibleLangStat** langStat) override {
        return inner_->GetLangStat(langStat);
    }
    HRESULT STDMETHODCALLTYPE IsOpenReadOnly(VARIANT_BOOL* readOnly) override {
        return inner_->IsOpenReadOnly(readOnly);
    }
    HRESULT STDMETHODCALLTYPE GetAccess(int* flags) override { return inner_->GetAccess(flags); }
    HRESULT STDMETHODCALLTYPE GetProtection(int* level) override { return inner_->GetProtection(level); }
    HRESULT STDMETHODCALLTYPE SetProtection(int level) override { return inner_->SetProtection(level); }
    HRESULT STDMETHODCALLTYPE Unlock(const char* password) override { return inner_->Unlock(password); }
    HRESULT STDMETHODCALLTYPE SetPassword(const char* oldPassword, const char* newPassword) override {
        return inner_->SetPassword(oldPassword, newPassword);
    }
    HRESULT STDMETHODCALLTYPE SetEntryText(int id, const char* text) override {
        return SUCCEEDED(textFailure) ? inner_->SetEntryText(id, text) : textFailure;
    }
    HRESULT STDMETHODCALLTYPE AddEntry(const char* title, int* id) override { return inner_->AddEntry(title, id); }
    HRESULT STDMETHODCALLTYPE DeleteEntry(int id) override { return inner_->DeleteEntry(id); }
    HRESULT STDMETHODCALLTYPE RenameEntry(int* id, const char* newTitle) override {
        return inner_->RenameEntry(id, newTitle);
    }
    HRESULT STDMETHODCALLTYPE GetReserved(int* value) override { return inner_->GetReserved(value); }

private:
    // {6C0B5E7A-3F0E-4D55-9A51-2B8E1C3D7F40}: asked of a commentary, finds the steered object.
    static constexpr IID kIid = {0x6c0b5e7a, 0x3f0e, 0x4d55, {0x9a, 0x51, 0x2b, 0x8e, 0x1c, 0x3d, 0x7f, 0x40}};

    ComPtr<IVoLexicon> inner_;
    ComPtr<IPersistFile> file_;
    volatile LONG refs_ = 1;
};

// While it lives, the records open every file whose name is fileName behind a
// SteeredSaveLexicon (other files as VoUtil opens them).
class SteerSaves {
public:
    explicit SteerSaves(const char* fileName) {
        fileName_ = fileName;
        SetLexiconOpener(&Open);
    }
    ~SteerSaves() { SetLexiconOpener(nullptr); }
    SteerSaves(const SteerSaves&) = delete;
    SteerSaves& operator=(const SteerSaves&) = delete;

private:
    static HRESULT STDAPICALLTYPE Open(const char* path, IVoLexicon** out) {
        ComPtr<IVoLexicon> real;
        const HRESULT hr = OpenVoLexFile(path, real.Put());
        if (FAILED(hr) || !real || !IsFileNamed(path, fileName_)) {
            *out = real.Detach();
            return hr;
        }
        *out = new SteeredSaveLexicon(real.Get());
        return hr;
    }
    static inline std::string fileName_;
};

// While it lives, the records' opens of every file whose name is fileName answer code: a
// success code with the file's commentary as VoUtil opens it, a failure with none. With a
// description (the copies' paths, one a line) the open sets the thread's error info as
// VoUtil does for copies on disk that hold notes the file does not. Other files open as
// VoUtil opens them.
class SteerOpens {
public:
    SteerOpens(const char* fileName, HRESULT code, std::wstring description) {
        fileName_ = fileName;
        code_ = code;
        description_ = std::move(description);
        opens_ = 0;
        SetLexiconOpener(&Open);
    }
    ~SteerOpens() { SetLexiconOpener(nullptr); }
    SteerOpens(const SteerOpens&) = delete;
    SteerOpens& operator=(const SteerOpens&) = delete;

    // The opens of the steered files so far.
    int Opens() const { return opens_; }

private:
    static HRESULT STDAPICALLTYPE Open(const char* path, IVoLexicon** out) {
        if (!IsFileNamed(path, fileName_)) return OpenVoLexFile(path, out);
        ++opens_;
        *out = nullptr;
        if (SUCCEEDED(code_)) {
            const HRESULT hr = OpenVoLexFile(path, out);
            if (FAILED(hr)) return hr;
        }
        if (!description_.empty()) SetErrorDescription(description_);
        return code_;
    }
    static inline std::string fileName_;
    static inline HRESULT code_ = S_OK;
    static inline std::wstring description_;
    static inline int opens_ = 0;
};
