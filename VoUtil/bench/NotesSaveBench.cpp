// Benchmark of saving a notes file, through VoUtil.dll's exports only (OpenVoLexFile,
// CreateOldVoLexFile, IVoLexicon, IPersistFile), so that the same program can run against
// another build of the library laid beside it.
// Usage: NotesSaveBench.exe [runs]   (default 5)
// 1. A large file of 20,000 entries (about 14 MB), made once by a child process of this
//    program, so that this process's memory figures belong to what follows. A first,
//    untimed run opens it, changes one entry's text and saves (IPersistFile::Save +
//    SaveCompleted) while a thread samples the private bytes; the process's memory is
//    printed before, after that open and after that save (a peak working set grows only).
//    Then each run does the same, timed; medians.
//    The same file is then opened with three copies beside it named as a failed save keeps
//    its notes: copies of the file, whose notes it holds, and copies with one note changed;
//    medians, and what the opens answered.
// 2. Much new text in one save: a fresh notes file, 100 and then 400 new entries with 50 KB
//    of text each, added and written, then the save alone timed; medians over the runs, and
//    the ratio of the two (4 for a cost that grows as the text does).
// Prints figures only.
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "BenchTimer.h"
#include "ComPtr.h"
#include "LexBenchSupport.h"
#include "NorwegianNames.h"
#include "ProtestantCanon.h"
#include "VoUtil.h"

namespace {

constexpr int kLargeEntries = 20000;
constexpr size_t kLargeTextSize = 560;
constexpr size_t kNewTextSize = 50 * 1024;
constexpr int kKeptCopies = 3;

// A text of the given size that is not one byte repeated, different for every entry.
std::string TextOf(int entry, size_t size) {
    char head[48];
    snprintf(head, sizeof head, "Notat %d: ", entry);
    std::string text = head;
    static const char kWords[] = "I begynnelsen skapte Gud himmelen og jorden. ";
    while (text.size() < size) text += kWords;
    text.resize(size);
    return text;
}

// A new notes file over the Norwegian 66-book numbering, open in *out.
HRESULT CreateNotes(const std::string& path, IVoLexicon** out) {
    ComPtr<IBibleStat> stat;
    ComPtr<IBibleLangStat> langStat;
    HRESULT hr = BuildProtestantStat(stat.Put());
    if (SUCCEEDED(hr)) hr = BuildNorwegianLangStat(stat.Get(), langStat.Put());
    if (SUCCEEDED(hr)) hr = CreateOldVoLexFile(path.c_str(), langStat.Get(), "Benchmark", out);
    return hr;
}

// Adds entries "Emne NNNNN" for the numbers in order, each with its text.
HRESULT AddEntries(IVoLexicon* lex, const std::vector<int>& numbers, size_t textSize) {
    for (int n : numbers) {
        char title[32];
        snprintf(title, sizeof title, "Emne %05d", n);
        int id = 0;
        HRESULT hr = lex->AddEntry(title, &id);
        if (SUCCEEDED(hr)) hr = lex->SetEntryText(id, TextOf(n, textSize).c_str());
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// The large file: its entries in a scattered order, as topics come (a prime step through
// the numbers), saved once.
int MakeLargeFile(const std::string& path) {
    DeleteFileA(path.c_str());
    std::vector<int> numbers;
    for (int i = 0; i < kLargeEntries; ++i) numbers.push_back(static_cast<int>((i * 7919LL) % kLargeEntries));
    ComPtr<IVoLexicon> lex;
    if (!Check(CreateNotes(path, lex.Put()), "create") ||
        !Check(AddEntries(lex.Get(), numbers, kLargeTextSize), "adding entries") ||
        !Check(SaveLexicon(lex.Get()), "first save"))
        return 1;
    return 0;
}

// Runs this program again to make the large file.
bool MakeLargeFileApart(const std::string& path) {
    char exe[MAX_PATH];
    if (!GetModuleFileNameA(nullptr, exe, MAX_PATH)) return false;
    std::string line = "\"" + std::string(exe) + "\" --make \"" + path + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        fprintf(stderr, "starting the maker failed: %lu\n", GetLastError());
        return false;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code == 0;
}

double Mb(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

void PrintMemory(const char* when) {
    PROCESS_MEMORY_COUNTERS m = {};
    m.cb = sizeof m;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m)) {
        printf("  memory %-28s unknown (%lu)\n", when, GetLastError());
        return;
    }
    printf("  memory %-28s private %7.1f MB (peak %7.1f MB), working set %7.1f MB (peak %7.1f MB)\n", when,
           Mb(m.PagefileUsage), Mb(m.PeakPagefileUsage), Mb(m.WorkingSetSize), Mb(m.PeakWorkingSetSize));
}

// Samples the process's private bytes every millisecond while it lives and keeps the
// largest: Wine reports the current figure as PeakPagefileUsage, not the peak.
class PrivateBytesSampler {
public:
    PrivateBytesSampler() : thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}
    ~PrivateBytesSampler() { Stop(); }
    SIZE_T Stop() {
        if (thread_) {
            InterlockedExchange(&stop_, 1);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        return peak_;
    }

private:
    static DWORD WINAPI Run(void* self) {
        auto* s = static_cast<PrivateBytesSampler*>(self);
        do {
            PROCESS_MEMORY_COUNTERS m = {};
            m.cb = sizeof m;
            if (GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m) && m.PagefileUsage > s->peak_)
                s->peak_ = m.PagefileUsage;
            Sleep(1);
        } while (!InterlockedCompareExchange(&s->stop_, 0, 0));
        return 0;
    }

    volatile LONG stop_ = 0;
    SIZE_T peak_ = 0;
    HANDLE thread_;
};

void PrintTimes(const char* what, const std::vector<double>& ms) {
    printf("  %-34s median %8.1f ms (min %.1f, max %.1f, %u runs)\n", what, Median(ms),
           *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
           static_cast<unsigned>(ms.size()));
}

bool LargeFileRuns(const std::string& path, int runs) {
    BenchTimer made;
    if (!MakeLargeFileApart(path)) return false;
    const double makeSeconds = made.Seconds();
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info);
    const ULONGLONG size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    printf("small change to a large file: %d entries, %.1f MB on disk (made and saved in %.1f s apart)\n",
           kLargeEntries, Mb(static_cast<SIZE_T>(size)), makeSeconds);
    PrintMemory("before opening:");
    std::vector<double> opens, changes, saves, totals;
    for (int r = 0; r <= runs; ++r) {
        ComPtr<IVoLexicon> lex;
        BenchTimer t;
        if (!Check(OpenVoLexFile(path.c_str(), lex.Put()), "open")) return false;
        const double opened = t.Seconds();
        if (r == 0) PrintMemory("after the first open:");
        char text[64];
        snprintf(text, sizeof text, "endret i runde %d", r);
        if (!Check(lex->SetEntryText(1 + (r * 997) % kLargeEntries, text), "change")) return false;
        const double changed = t.Seconds();
        // The first save is sampled for its memory and not timed.
        std::unique_ptr<PrivateBytesSampler> sampler;
        if (r == 0) sampler.reset(new PrivateBytesSampler);
        if (!Check(SaveLexicon(lex.Get()), "save")) return false;
        const double saved = t.Seconds();
        if (r == 0) {
            printf("  memory %-28s private %7.1f MB (sampled every millisecond)\n", "peak during the first save:",
                   Mb(sampler->Stop()));
            PrintMemory("after the first save:");
            continue;
        }
        opens.push_back(opened * 1000);
        changes.push_back((changed - opened) * 1000);
        saves.push_back((saved - changed) * 1000);
        totals.push_back(saved * 1000);
    }
    PrintTimes("open:", opens);
    PrintTimes("one SetEntryText:", changes);
    PrintTimes("save (Save + SaveCompleted):", saves);
    PrintTimes("open, change and save:", totals);
    PrintMemory("after every run:");
    return true;
}

// Times `runs` opens (OpenVoLexFile, then the commentary let go) of the file; the code of the
// last in *opened.
bool TimeOpens(const std::string& path, int runs, std::vector<double>* ms, HRESULT* opened) {
    for (int r = 0; r <= runs; ++r) {
        ComPtr<IVoLexicon> lex;
        BenchTimer t;
        *opened = OpenVoLexFile(path.c_str(), lex.Put());
        if (!Check(*opened, "open")) return false;
        if (r > 0) ms->push_back(t.Seconds() * 1000);  // the first warms the caches
    }
    return true;
}

// Opens of the large file with three copies beside it, named as a failed save keeps its notes:
// first copies of the file itself (notes it holds, compared entry by entry), then copies in
// which one note has another text.
bool KeptCopiesRuns(const std::string& path, const std::string& scratch, int runs) {
    printf("open of the large file with %d kept copies beside it:\n", kKeptCopies);
    std::vector<std::string> copies;
    for (int i = 0; i < kKeptCopies; ++i) copies.push_back(path + ".20261213-12000" + std::to_string(i) + ".new");
    bool ok = true;
    for (const std::string& copy : copies) ok = ok && CopyFileA(path.c_str(), copy.c_str(), FALSE);
    std::vector<double> held, lacking;
    HRESULT heldCode = S_OK, lackingCode = S_OK;
    ok = ok && TimeOpens(path, runs, &held, &heldCode);
    // A copy with one note changed: made through the library, as a failed save's copy is.
    ok = ok && CopyFileA(path.c_str(), scratch.c_str(), FALSE);
    if (ok) {
        ComPtr<IVoLexicon> lex;
        ok = Check(OpenVoLexFile(scratch.c_str(), lex.Put()), "open of the copy") &&
             Check(lex->SetEntryText(kLargeEntries / 2, "en annen tekst"), "change of the copy") &&
             Check(SaveLexicon(lex.Get()), "save of the copy");
    }
    for (const std::string& copy : copies) ok = ok && CopyFileA(scratch.c_str(), copy.c_str(), FALSE);
    ok = ok && TimeOpens(path, runs, &lacking, &lackingCode);
    for (const std::string& copy : copies) DeleteFileA(copy.c_str());
    DeleteFileA(scratch.c_str());
    DeleteFileA((scratch + ".bak").c_str());
    if (!ok) return false;
    PrintTimes("open, the file holds their notes:", held);
    printf("  %-34s 0x%08lX\n", "  what that open answered:", static_cast<unsigned long>(heldCode));
    PrintTimes("open, each lacks a note of theirs:", lacking);
    printf("  %-34s 0x%08lX\n", "  what that open answered:", static_cast<unsigned long>(lackingCode));
    return true;
}

// One save of `count` new entries with 50 KB of text each into a fresh notes file.
bool TimeNewTextSave(const std::string& path, int count, double* ms) {
    DeleteFileA(path.c_str());
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(i);
    ComPtr<IVoLexicon> lex;
    if (!Check(CreateNotes(path, lex.Put()), "create") ||
        !Check(AddEntries(lex.Get(), numbers, kNewTextSize), "adding entries"))
        return false;
    BenchTimer t;
    if (!Check(SaveLexicon(lex.Get()), "save of new texts")) return false;
    *ms = t.Seconds() * 1000;
    return true;
}

bool NewTextRuns(const std::string& path, int runs) {
    printf("one save of much new text (50 KB texts, each save into a fresh notes file):\n");
    std::vector<double> small, large;
    for (int r = 0; r < runs; ++r) {
        double a = 0, b = 0;
        if (!TimeNewTextSave(path, 100, &a) || !TimeNewTextSave(path, 400, &b)) return false;
        small.push_back(a);
        large.push_back(b);
    }
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info);
    PrintTimes("save of 100 new texts:", small);
    PrintTimes("save of 400 new texts:", large);
    printf("  ratio 400 / 100 (medians):          x%.1f (x4 grows as the text does); file of 400: %.1f MB\n",
           Median(large) / Median(small), Mb(info.nFileSizeLow));
    PrintMemory("at the end:");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--make") == 0) return MakeLargeFile(argv[2]);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    if (runs <= 0) {
        fprintf(stderr, "usage: NotesSaveBench [runs]\n");
        return 2;
    }
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char module[MAX_PATH];
    GetModuleFileNameA(GetModuleHandleA("VoUtil.dll"), module, MAX_PATH);
    printf("VoUtil.dll: %s\n", module);
    const std::string base = std::string(temp) + "NotesSaveBench-" + std::to_string(GetCurrentProcessId());
    const std::string large = base + "-large.vrsn", fresh = base + "-new.vrsn", scratch = base + "-copy.vrsn";
    const bool ok = LargeFileRuns(large, runs) && KeptCopiesRuns(large, scratch, runs) && NewTextRuns(fresh, runs);
    for (const std::string& file : {large, fresh}) {
        DeleteFileA(file.c_str());
        DeleteFileA((file + ".bak").c_str());
    }
    return ok ? 0 : 1;
}
