/*
 * Holds the plain Win32 side of the program: the main window, its icon, the text control that can
 * stand in for the page, and the message loop. The window keeps a pointer to the caller's
 * MainWindowEvents in its user data, and windowProcedure turns window messages into those
 * callbacks, so nothing here calls the web view. Closing runs through WM_CLOSE or kCloseNowMessage
 * to DestroyWindow, whose WM_DESTROY posts the quit message that ends runMessageLoop.
 */
#include "main_window.hpp"

#include "../../lib/windows_text.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace kvx::platform::webview2 {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExtendedStyle = 0;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer is stored at the first message that carries it. Messages sent even earlier find
    // null, hence the checks below. This message then goes on to DefWindowProcW, whose TRUE lets
    // the creation continue.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* events = reinterpret_cast<MainWindowEvents*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_SIZE:
        if (events != nullptr && events->resized) {
            RECT client{};
            GetClientRect(window, &client);
            events->resized(client);
        }
        return 0;
    case WM_SETFOCUS:
        if (events != nullptr && events->focused)
            events->focused();
        return 0;
    case WM_DPICHANGED: {
        // Per-monitor DPI: take the size Windows proposes for the new scale.
        const auto* proposed = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, proposed->left, proposed->top, proposed->right - proposed->left,
                     proposed->bottom - proposed->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case kPageGaveUpMessage:
        if (events != nullptr && events->pageGaveUp)
            events->pageGaveUp();
        return 0;
    case WM_CLOSE:
        // Returning without DestroyWindow is what keeps the window; passing the message to
        // DefWindowProcW would destroy it.
        if (events != nullptr && events->closeRequested && !events->closeRequested())
            return 0;
        DestroyWindow(window);
        return 0;
    case WM_TIMER:
        if (wParam != kCloseAnswerTimer)
            return DefWindowProcW(window, message, wParam, lParam);
        // A Win32 timer repeats until it is killed. Stopping it before the callback gives one call
        // per wait and lets the callback start it again.
        KillTimer(window, kCloseAnswerTimer);
        if (events != nullptr && events->closeAnswerTimedOut)
            events->closeAnswerTimedOut();
        return 0;
    // The decision has been made by now, so closeRequested is not consulted; posting WM_CLOSE
    // instead would ask once more.
    case kCloseNowMessage:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// An icon from straight 8-bit RGBA rows (top to bottom), as the context holds it.
HICON iconFromRgba(const WebWindowSpec& spec) {
    const unsigned width = spec.iconWidth;
    const unsigned height = spec.iconHeight;
    // The copy loop below trusts this size: four bytes per pixel, so 32 x 32 needs exactly 4096
    // bytes. An empty or mismatched icon gives null, and the caller then sets none.
    if (width == 0 || height == 0 || spec.iconRgba.size() != std::size_t{width} * height * 4)
        return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = LONG(width);
    header.bV5Height = -LONG(height); // top-down rows
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr)
        return nullptr;
    auto* pixels = static_cast<std::uint8_t*>(bits);
    // Swaps red and blue, because the masks above put blue in the lowest byte: 10 20 30 FF becomes
    // 30 20 10 FF. Rows of 32-bit pixels have no padding, so one running index covers the whole
    // picture.
    for (std::size_t i = 0; i < spec.iconRgba.size(); i += 4) {
        pixels[i + 0] = spec.iconRgba[i + 2];
        pixels[i + 1] = spec.iconRgba[i + 1];
        pixels[i + 2] = spec.iconRgba[i + 0];
        pixels[i + 3] = spec.iconRgba[i + 3];
    }
    // Rows of a one-bit bitmap are padded to 16 bits: a width of 20 gives (20 + 15) / 16 * 2 = 4
    // bytes. The zero mask leaves transparency to the alpha channel.
    const std::vector<std::uint8_t> noMask(std::size_t{(width + 15) / 16 * 2} * height, 0);
    HBITMAP mask = CreateBitmap(int(width), int(height), 1, 1, noMask.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted whether or not an icon came
    // back.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

} // namespace

Result<HWND> createMainWindow(const WebWindowSpec& spec, MainWindowEvents& events) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = wideFromUtf8(spec.programName);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The executable's own icon group (absent in test programs) for the task bar and Alt+Tab.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(32512));
    windowClass.lpszClassName = className.c_str();
    // A class that this process has already registered under the name is reused, not treated as a
    // failure.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return Failure{"cannot register the window class: " + systemMessage(GetLastError())};

    // The same `style` has to reach AdjustWindowRectExForDpi below, or the computed borders would
    // not match the real ones.
    const DWORD style = spec.resizable ? kStyle : (kStyle & ~(WS_THICKFRAME | WS_MAXIMIZEBOX));
    // `&events` arrives in WM_NCCREATE as lpCreateParams. The size is provisional, because the DPI
    // is known only once the window exists on a monitor.
    HWND window = CreateWindowExW(kExtendedStyle, className.c_str(), wideFromUtf8(spec.title).c_str(), style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                  nullptr, instance, &events);
    if (window == nullptr)
        return Failure{"cannot create the window: " + systemMessage(GetLastError())};

    // The outer size for the client area at this window's DPI (1000 x 750 at 125 %).
    const UINT dpi = GetDpiForWindow(window);
    // Logical pixels count 96 to the inch: at 120 DPI a width of 800 becomes 800 * 120 / 96 =
    // 1000.
    RECT outer{0, 0, MulDiv(spec.innerWidth, int(dpi), 96), MulDiv(spec.innerHeight, int(dpi), 96)};
    AdjustWindowRectExForDpi(&outer, style, FALSE, kExtendedStyle, dpi);
    // The adjusted rectangle starts at negative coordinates, as the borders lie outside the client
    // area, so the size is taken as differences.
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    if (HICON icon = iconFromRgba(spec)) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        // The executable's own icon, where there is one, stays the big icon.
        if (windowClass.hIcon == nullptr)
            SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    return window;
}

HWND showPlainMessage(HWND window, std::string_view text) {
    // A static control breaks lines at CR LF.
    std::string lines;
    for (const char c : text) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    HWND message =
        CreateWindowExW(0, L"STATIC", wideFromUtf8(lines).c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 0,
                        0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (message == nullptr)
        return nullptr;
    // If the metrics or the font cannot be had, the control keeps its default font and still shows
    // the text.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                   GetDpiForWindow(window)))
        if (HFONT font = CreateFontIndirectW(&metrics.lfMessageFont))
            SendMessageW(message, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    RECT client{};
    GetClientRect(window, &client);
    // The control was created with no size, so it stays invisible until it is placed.
    placePlainMessage(message, client);
    return message;
}

void placePlainMessage(HWND message, const RECT& client) {
    // At 144 DPI the margin is 24 * 144 / 96 = 36. A client area 900 high then puts the text 300
    // down and leaves it 900 - 300 - 36 = 564.
    const int margin = MulDiv(24, int(GetDpiForWindow(message)), 96);
    const int top = (client.bottom - client.top) / 3;
    MoveWindow(message, client.left + margin, client.top + top, (client.right - client.left) - 2 * margin,
               (client.bottom - client.top) - top - margin, TRUE);
}

void runMessageLoop() {
    MSG message;
    // GetMessageW returns 0 for the quit message and -1 on an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace kvx::platform::webview2
