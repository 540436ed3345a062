// The program folder's five deliverables as files: their images carry no debugging
// information. Wine's loader reads every section of an image into memory at each start
// when the sections are not page-aligned in the file, as a linker's DWARF sections are
// not; megabytes of them were read, and kept, at every start of the program.
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "TestFiles.h"

namespace {

// The names of the sections of the PE image in file, long names ("/N", an offset into the
// COFF string table) resolved; empty when the file is no PE image.
std::vector<std::string> SectionNames(const std::string& file) {
    const std::string image = ReadWholeFile(file);
    std::vector<std::string> names;
    if (image.size() < 0x40) return names;
    LONG headerAt = 0;
    std::memcpy(&headerAt, image.data() + 0x3C, sizeof headerAt);
    const size_t fileHeaderAt = static_cast<size_t>(headerAt) + 4;
    if (headerAt <= 0 || fileHeaderAt + sizeof(IMAGE_FILE_HEADER) > image.size() ||
        image.compare(static_cast<size_t>(headerAt), 4, std::string("PE\0\0", 4)) != 0)
        return names;
    IMAGE_FILE_HEADER header;
    std::memcpy(&header, image.data() + fileHeaderAt, sizeof header);
    const size_t stringsAt = header.PointerToSymbolTable + static_cast<size_t>(header.NumberOfSymbols) * 18;
    size_t sectionAt = fileHeaderAt + sizeof header + header.SizeOfOptionalHeader;
    for (WORD i = 0; i < header.NumberOfSections && sectionAt + sizeof(IMAGE_SECTION_HEADER) <= image.size();
         ++i, sectionAt += sizeof(IMAGE_SECTION_HEADER)) {
        std::string name(image.data() + sectionAt, strnlen(image.data() + sectionAt, IMAGE_SIZEOF_SHORT_NAME));
        if (name.size() > 1 && name[0] == '/' && header.PointerToSymbolTable) {
            const size_t at = stringsAt + std::stoul(name.substr(1));
            if (at < image.size()) name = std::string(image.data() + at, strnlen(image.data() + at, image.size() - at));
        }
        names.push_back(name);
    }
    return names;
}

TEST(ProgramFolder, TheDeliverablesCarryNoDebuggingInformation) {
    const std::string folder = WinePath(VERSILO_BIN_DIR) + "\\";
    for (const char* file : {"Versilo.exe", "VoUtil.dll", "RyTxtUtl.dll", "VoView.dll", "VoViewer.exe"}) {
        const std::vector<std::string> names = SectionNames(folder + file);
        EXPECT_FALSE(names.empty()) << file;
        EXPECT_NE(std::find(names.begin(), names.end(), ".text"), names.end()) << file;
        for (const std::string& name : names) EXPECT_NE(0u, name.rfind(".debug", 0)) << file << ": " << name;
    }
}

}  // namespace
