// The pixels of a real window under Wine, for tests that check what it painted, and the
// screenshot every window's tests leave as a BMP artefact.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>

// The pixels of a window's client area as 32-bit colours, top row first.
class Capture {
public:
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // 0x00RRGGBB

    COLORREF At(int x, int y) const {
        const DWORD p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    // The client area, or with wholeWindow the window with its scroll bar.
    static Capture Of(HWND hwnd, bool wholeWindow = false) {
        RECT rc;
        if (wholeWindow) {
            GetWindowRect(hwnd, &rc);
            OffsetRect(&rc, -rc.left, -rc.top);
        } else {
            GetClientRect(hwnd, &rc);
        }
        HDC windowDc = wholeWindow ? GetWindowDC(hwnd) : GetDC(hwnd);
        Capture c = Copy(windowDc, 0, 0, rc.right, rc.bottom);
        ReleaseDC(hwnd, windowDc);
        return c;
    }

    // What a reader sees of a window, for its screenshot: a child or pop-up window whole
    // (its border is its own), a window with a caption from its menu bar down, without the
    // caption and frame a window manager draws (under Xvfb there is none: they read black).
    static Capture Screenshot(HWND hwnd) {
        if ((GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return Of(hwnd, true);
        RECT window, client;
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        POINT origin = {0, 0};
        ClientToScreen(hwnd, &origin);
        int top = origin.y;
        MENUBARINFO bar = {};
        bar.cbSize = sizeof bar;
        if (GetMenu(hwnd)) top = GetMenuBarInfo(hwnd, OBJID_MENU, 0, &bar) ? bar.rcBar.top
                                                                          : top - GetSystemMetrics(SM_CYMENU);
        HDC windowDc = GetWindowDC(hwnd);
        Capture c = Copy(windowDc, origin.x - window.left, top - window.top, client.right, origin.y + client.bottom - top);
        ReleaseDC(hwnd, windowDc);
        return c;
    }

    // The client area as its top-level window shows it. Under Wine a child window of
    // another process gives no pixels through its own DC (they read black), its top-level
    // window does.
    static Capture AsShown(HWND hwnd) {
        const HWND top = GetAncestor(hwnd, GA_ROOT);
        RECT rc;
        GetClientRect(hwnd, &rc);
        POINT origin = {0, 0};
        MapWindowPoints(hwnd, top, &origin, 1);
        HDC topDc = GetDC(top);
        Capture c = Copy(topDc, origin.x, origin.y, rc.right, rc.bottom);
        ReleaseDC(top, topDc);
        return c;
    }

#ifdef VERSILO_BINARY_DIR
    // Saves the capture as NAME in the build's tests/artifacts folder, where every window's
    // screenshot lands whatever folder the test runs in.
    bool SaveArtifact(const std::string& name) const {
        std::string folder = "Z:" VERSILO_BINARY_DIR "/tests/artifacts";  // the build folder as Wine sees it
        for (char& c : folder)
            if (c == '/') c = '\\';
        CreateDirectoryA(folder.c_str(), nullptr);
        return SaveBmp(folder + "\\" + name);
    }
#endif

    // Writes a 24-bit BMP file.
    bool SaveBmp(const std::string& path) const {
        const int stride = (width * 3 + 3) & ~3;
        BITMAPFILEHEADER fh = {};
        BITMAPINFOHEADER ih = {};
        ih.biSize = sizeof ih;
        ih.biWidth = width;
        ih.biHeight = height;
        ih.biPlanes = 1;
        ih.biBitCount = 24;
        ih.biSizeImage = static_cast<DWORD>(stride * height);
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof ih;
        fh.bfSize = fh.bfOffBits + ih.biSizeImage;
        std::string data(reinterpret_cast<const char*>(&fh), sizeof fh);
        data.append(reinterpret_cast<const char*>(&ih), sizeof ih);
        std::string row(static_cast<size_t>(stride), '\0');
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF c = At(x, y);
                row[static_cast<size_t>(x * 3)] = static_cast<char>(GetBValue(c));
                row[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(GetGValue(c));
                row[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(GetRValue(c));
            }
            data += row;
        }
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE) return false;
        DWORD put = 0;
        const BOOL ok = WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &put, nullptr);
        CloseHandle(f);
        return ok && put == data.size();
    }

private:
    // The pixels of width x height at (x, y) of dc.
    static Capture Copy(HDC dc, int x, int y, int width, int height) {
        Capture c;
        c.width = width > 0 ? width : 0;
        c.height = height > 0 ? height : 0;
        c.pixels.assign(static_cast<size_t>(c.width) * static_cast<size_t>(c.height), 0);
        if (c.pixels.empty()) return c;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = c.width;
        bi.bmiHeader.biHeight = -c.height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, c.width, c.height, dc, x, y, SRCCOPY);
        GdiFlush();
        memcpy(c.pixels.data(), bits, c.pixels.size() * sizeof(DWORD));
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(dib);
        return c;
    }
};
