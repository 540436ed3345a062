// The filter lists of the file dialogs: from a text whose "|" separate descriptions and
// patterns, and from the program's own filter strings, every part stands alone.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "FileDialogSetup.h"

namespace {

// The parts of a filter list up to its closing pair of NULs.
std::vector<std::string> Parts(const char* filter, size_t size) {
    std::vector<std::string> parts;
    for (const char* p = filter; p < filter + size && *p; p += std::strlen(p) + 1) parts.emplace_back(p);
    return parts;
}

TEST(FileFilter, EveryBarBecomesANulAndTheListEndsInTwo) {
    char filter[64];
    std::memset(filter, 'x', sizeof(filter));
    ASSERT_TRUE(MakeFileFilter("Mannakornfiler (*.vrsm) |*.vrsm|Alle filer (*.*)|*.*", filter, sizeof(filter)));
    const std::string expected("Mannakornfiler (*.vrsm) \0*.vrsm\0Alle filer (*.*)\0*.*\0\0", 52);
    EXPECT_EQ(expected, std::string(filter, expected.size()));
    // A text that already closes with "|" ends in the same pair.
    ASSERT_TRUE(MakeFileFilter("A|*.a|", filter, sizeof(filter)));
    EXPECT_EQ(std::string("A\0*.a\0\0", 7), std::string(filter, 7));
    EXPECT_FALSE(MakeFileFilter("A|*.a", filter, 6));  // no room for both NULs
    EXPECT_EQ('\0', filter[0]);
    EXPECT_EQ('\0', filter[1]);
}

TEST(FileFilter, TheProgramsFilterStringsGiveEveryType) {
    struct Case {
        UINT id;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {1013, {"Notatfiler (*.vrsn)", "*.vrsn", "Gamle notatfiler (*.vol)", "*.vol", "Alle filer (*.*)", "*.*"}},
        {1028, {"Fargemarkeringsfiler (*.vrsv)", "*.vrsv", "Alle filer (*.*)", "*.*"}},
    };
    for (const Case& c : cases) {
        char filter[kFilterCapacity];
        std::memset(filter, 'x', sizeof(filter));
        EXPECT_EQ(filter, LoadFilterString(filter, c.id));
        EXPECT_EQ(c.parts, Parts(filter, sizeof(filter))) << c.id;
    }
}

}  // namespace
