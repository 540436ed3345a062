// Icons added to an image list from their bitmaps (AddIconImage) or from their resources
// (AddIconResources) draw exactly as the ones ImageList_AddIcon adds: the commentary pane's
// eighteen button icons of the program's resources, and a monochrome icon, drawn over two
// backgrounds.
#include <windows.h>
#include <gtest/gtest.h>
#include <commctrl.h>
#include <cstring>
#include <vector>
#include "Handles.h"
#include "ImageListIcons.h"

namespace {

constexpr UINT kFirstButtonIcon = 4030;
constexpr int kButtonIcons = 18;

// The pixels of image index of list drawn at size x size over background.
std::vector<DWORD> Drawn(HIMAGELIST list, int index, COLORREF background, int size = 16) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    RECT all = {0, 0, size, size};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + size * size);
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    return pixels;
}

// The mask bits of image index of list, one DWORD a pixel (0 or white).
std::vector<DWORD> MaskOf(HIMAGELIST list, int index) {
    IMAGEINFO info = {};
    if (!ImageList_GetImageInfo(list, index, &info) || !info.hbmMask) return {};
    BITMAP bm = {};
    GetObjectA(info.hbmMask, sizeof bm, &bm);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> all(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmMask, 0, static_cast<UINT>(bm.bmHeight), all.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    std::vector<DWORD> image;
    for (int y = info.rcImage.top; y < info.rcImage.bottom; ++y)
        for (int x = info.rcImage.left; x < info.rcImage.right; ++x)
            image.push_back(all[static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) + static_cast<size_t>(x)] & 0xFFFFFF);
    return image;
}

// Adds icon both ways and expects the same pixels over white and over a dark colour.
void ExpectSameImage(HICON icon, const char* what) {
    HIMAGELIST drawn = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
    HIMAGELIST added = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
    ASSERT_EQ(0, ImageList_AddIcon(drawn, icon)) << what;
    ASSERT_EQ(0, AddIconImage(added, icon)) << what;
    for (COLORREF background : {RGB(255, 255, 255), RGB(40, 60, 90)})
        EXPECT_EQ(Drawn(drawn, 0, background), Drawn(added, 0, background)) << what;
    ImageList_Destroy(drawn);
    ImageList_Destroy(added);
}

TEST(ImageListIconsTest, PaneButtonIconsDrawAsImageListAddIconDrawsThem) {
    for (int k = 0; k < kButtonIcons; ++k) {
        HICON icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kFirstButtonIcon + k), IMAGE_ICON, 16, 16, 0));
        ASSERT_NE(nullptr, icon) << "icon " << kFirstButtonIcon + k;
        char what[32];
        wsprintfA(what, "icon %u", kFirstButtonIcon + k);
        ExpectSameImage(icon, what);
        DestroyIcon(icon);
    }
}

TEST(ImageListIconsTest, MonochromeIconAndBadArguments) {
    BYTE andMask[32], xorMask[32];
    for (int row = 0; row < 16; ++row) {
        andMask[2 * row] = andMask[2 * row + 1] = row < 8 ? 0x00 : 0xFF;  // lower half transparent
        xorMask[2 * row] = 0xF0;
        xorMask[2 * row + 1] = 0x0F;
    }
    HICON icon = CreateIcon(GetModuleHandleA(nullptr), 16, 16, 1, 1, andMask, xorMask);
    ASSERT_NE(nullptr, icon);
    ExpectSameImage(icon, "monochrome icon");
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
    EXPECT_EQ(-1, AddIconImage(list, nullptr));
    EXPECT_EQ(-1, AddIconImage(nullptr, icon));
    EXPECT_EQ(0, ImageList_GetImageCount(list));
    ImageList_Destroy(list);
    DestroyIcon(icon);
}

// The icons of ids added by AddIconResources to a list of size x size images: as many images
// as icons found, each drawing as ImageList_AddIcon draws the icon LoadImage gives.
void ExpectResourcesAddedInOrder(const std::vector<UINT>& ids, int size, const char* what) {
    HMODULE module = GetModuleHandleA(nullptr);
    HIMAGELIST drawn = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 1);
    HIMAGELIST added = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 1);
    int found = 0;
    for (UINT id : ids) {
        HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
        if (!icon) continue;
        ASSERT_EQ(found++, ImageList_AddIcon(drawn, icon)) << what;
        DestroyIcon(icon);
    }
    EXPECT_EQ(found, AddIconResources(added, module, ids.data(), static_cast<int>(ids.size()))) << what;
    ASSERT_EQ(found, ImageList_GetImageCount(added)) << what;
    // The masks too, as the lists hold them: Wine draws an image with an alpha channel from
    // its alpha alone.
    for (int i = 0; i < found; ++i) {
        for (COLORREF background : {RGB(255, 255, 255), RGB(40, 60, 90)})
            EXPECT_EQ(Drawn(drawn, i, background, size), Drawn(added, i, background, size)) << what << ", image " << i;
        const std::vector<DWORD> mask = MaskOf(drawn, i);
        ASSERT_EQ(static_cast<size_t>(size * size), mask.size()) << what;
        EXPECT_EQ(mask, MaskOf(added, i)) << what << ", mask of image " << i;
    }
    ImageList_Destroy(drawn);
    ImageList_Destroy(added);
}

TEST(ImageListIconsTest, IconResourcesAddedAsOneStripDrawAsTheIconsDo) {
    std::vector<UINT> pane;  // the pane's order: 4030, 4039, 4031, 4040, ...
    for (UINT k = 0; k < kButtonIcons / 2; ++k) {
        pane.push_back(kFirstButtonIcon + k);
        pane.push_back(kFirstButtonIcon + kButtonIcons / 2 + k);
    }
    const struct {
        const char* what;
        std::vector<UINT> ids;
        int size;
    } cases[] = {
        {"the pane's eighteen icons", pane, 16},
        {"a missing icon between two", {4030, 59999, 4031}, 16},
        {"missing icons only", {59998, 59999}, 16},
        // No 24 x 24 image in these resources: each icon is loaded (scaled) on its own.
        {"another size than the resources hold", {4030, 4047, 4035}, 24},
    };
    for (const auto& c : cases) ExpectResourcesAddedInOrder(c.ids, c.size, c.what);
}

TEST(ImageListIconsTest, IconResourcesBadArguments) {
    const UINT id = kFirstButtonIcon;
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
    EXPECT_EQ(0, AddIconResources(nullptr, GetModuleHandleA(nullptr), &id, 1));
    EXPECT_EQ(0, AddIconResources(list, GetModuleHandleA(nullptr), nullptr, 1));
    EXPECT_EQ(0, AddIconResources(list, GetModuleHandleA(nullptr), &id, 0));
    EXPECT_EQ(0, ImageList_GetImageCount(list));
    ImageList_Destroy(list);
}

}  // namespace
