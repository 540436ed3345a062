#include "ImageListIcons.h"
#include <cstring>
#include <vector>
#include "Handles.h"
#include "UserHandles.h"

int AddIconImage(HIMAGELIST list, HICON icon) {
    if (!list || !icon) return -1;
    ICONINFO info = {};
    if (!::GetIconInfo(icon, &info)) return -1;
    // A monochrome icon has no colour bitmap: the list draws it the slow way.
    const int index = info.hbmColor ? ImageList_Add(list, info.hbmColor, info.hbmMask) : ImageList_AddIcon(list, icon);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return index;
}

namespace {

const LPCSTR kIconType = MAKEINTRESOURCEA(3);        // RT_ICON
const LPCSTR kGroupIconType = MAKEINTRESOURCEA(14);  // RT_GROUP_ICON

// The image of one icon resource at cx by cy: its colour rows (32-bit, bottom row first)
// and mask rows (one bit a pixel, rows padded to four bytes, bottom row first), pointing
// into the module's resource data.
struct IconBits {
    const BYTE* colour = nullptr;
    const BYTE* mask = nullptr;
};

const void* ResourceData(HMODULE module, LPCSTR name, LPCSTR type, DWORD* size) {
    HRSRC found = ::FindResourceA(module, name, type);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    *size = data ? ::SizeofResource(module, found) : 0;
    return data;
}

// The image of icon group id that LoadImage would choose at cx by cy, when it is an
// uncompressed 32-bit image of exactly that size; else false.
bool FindIconBits(HMODULE module, UINT id, int cx, int cy, IconBits* out) {
    DWORD size = 0;
    const void* group = ResourceData(module, MAKEINTRESOURCEA(id), kGroupIconType, &size);
    if (!group || size < 6) return false;
    const int image = ::LookupIconIdFromDirectoryEx(static_cast<PBYTE>(const_cast<void*>(group)), TRUE, cx, cy,
                                                    LR_DEFAULTCOLOR);
    if (image == 0) return false;
    const BYTE* data = static_cast<const BYTE*>(
        ResourceData(module, MAKEINTRESOURCEA(image), kIconType, &size));
    if (!data || size < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    if (header.biSize != sizeof header || header.biWidth != cx || header.biHeight != 2 * cy || header.biPlanes != 1 ||
        header.biBitCount != 32 || header.biCompression != BI_RGB)
        return false;
    const DWORD colourBytes = static_cast<DWORD>(cx) * 4 * static_cast<DWORD>(cy);
    const DWORD maskStride = ((static_cast<DWORD>(cx) + 31) / 32) * 4;
    if (size < header.biSize + colourBytes + maskStride * static_cast<DWORD>(cy)) return false;
    out->colour = data + header.biSize;
    out->mask = out->colour + colourBytes;
    return true;
}

// Adds images[0..n) as one strip of colour and mask bitmaps; the index of the first, or -1.
int AddStrip(HIMAGELIST list, const std::vector<IconBits>& images, int cx, int cy) {
    const int n = static_cast<int>(images.size());
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx * n;
    bi.bmiHeader.biHeight = cy;  // bottom-up, as the resources store their rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    BitmapHandle colour(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The mask as a monochrome bitmap: top-down rows padded to two bytes, 1 = transparent.
    const int maskStride = ((cx * n + 15) / 16) * 2;
    std::vector<BYTE> maskBits(static_cast<size_t>(maskStride) * static_cast<size_t>(cy), 0);
    if (!colour || !bits) return -1;
    const size_t rowBytes = static_cast<size_t>(cx) * 4;
    const int iconMaskStride = ((cx + 31) / 32) * 4;
    for (int k = 0; k < n; ++k) {
        for (int y = 0; y < cy; ++y) {
            std::memcpy(static_cast<BYTE*>(bits) + (static_cast<size_t>(y) * n + k) * rowBytes,
                        images[k].colour + y * rowBytes, rowBytes);
            const BYTE* from = images[k].mask + y * iconMaskStride;
            BYTE* to = maskBits.data() + static_cast<size_t>(cy - 1 - y) * maskStride;
            for (int x = 0; x < cx; ++x) {
                if (from[x / 8] & (0x80 >> (x % 8))) {
                    const int at = k * cx + x;
                    to[at / 8] |= static_cast<BYTE>(0x80 >> (at % 8));
                }
            }
        }
    }
    BitmapHandle mask(::CreateBitmap(cx * n, cy, 1, 1, maskBits.data()));
    if (!mask) return -1;
    return ImageList_Add(list, colour.Get(), mask.Get());
}

}  // namespace

int AddIconResources(HIMAGELIST list, HMODULE module, const UINT* ids, int count) {
    int cx = 0, cy = 0;
    if (!list || !ids || count <= 0 || !ImageList_GetIconSize(list, &cx, &cy)) return 0;
    int added = 0;
    auto addLoaded = [&](UINT id) {
        IconHandle icon(static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, cx, cy, 0)));
        if (AddIconImage(list, icon.Get()) >= 0) ++added;
    };
    // Each run of icons found in the resources goes in as one strip, the others one by one,
    // so that the images keep the order of ids.
    std::vector<IconBits> run;
    int runStart = 0;
    auto flush = [&](int end) {
        if (run.empty()) return;
        if (AddStrip(list, run, cx, cy) >= 0) added += static_cast<int>(run.size());
        else
            for (int j = runStart; j < end; ++j) addLoaded(ids[j]);
        run.clear();
    };
    for (int i = 0; i < count; ++i) {
        IconBits bits;
        if (FindIconBits(module, ids[i], cx, cy, &bits)) {
            if (run.empty()) runStart = i;
            run.push_back(bits);
            continue;
        }
        flush(i);
        addLoaded(ids[i]);
    }
    flush(count);
    return added;
}
