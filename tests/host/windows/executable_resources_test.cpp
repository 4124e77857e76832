// The resources of the built kvx-novaro.exe (beside this test program) and how it fails to start.

#include "windows_text.hpp"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace kvx {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The folder comes from the running test's own path, so the result does not depend on the current
// directory.
fs::path besideThisProgram(const wchar_t* name) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    return fs::path(self).parent_path() / name;
}

class ExecutableResources : public ::testing::Test {
  protected:
    void SetUp() override {
        // Mapped as data, the program runs no code and loads none of its imported DLLs, so these
        // tests work even where it could not start. If the ASSERT below fails, gtest skips the
        // test body but still calls TearDown.
        program = LoadLibraryExW(besideThisProgram(L"kvx-novaro.exe").c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(program, nullptr) << "no kvx-novaro.exe beside the tests";
    }
    void TearDown() override { FreeLibrary(program); }

    // The view points into the mapped module, so it must not be used after TearDown. A resource
    // that is not found gives an empty view, which the callers' size and content checks then
    // report as a failure.
    std::string_view resource(LPCWSTR type, LPCWSTR name) const {
        HRSRC found = FindResourceW(program, name, type);
        if (found == nullptr)
            return {};
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
        return {bytes, SizeofResource(program, found)};
    }

    HMODULE program = nullptr;
};

#pragma pack(push, 2)
// Packing to 2 keeps an entry at 14 bytes, as it lies in the resource. Default alignment would pad
// it to 16, and the entries after the first would be read from wrong offsets.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(ExecutableResources, IconGroup32512HoldsSixPngImagesInOrder) {
    const std::string_view group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(32512));
    ASSERT_GE(group.size(), 6u);
    const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
    ASSERT_EQ(count, 6);
    // For 6 images this is 6 + 6 * 14 = 90 bytes. The exact match keeps the loop inside the
    // resource.
    ASSERT_EQ(group.size(), 6 + count * sizeof(GroupIconEntry));
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        const auto* entry =
            reinterpret_cast<const GroupIconEntry*>(group.data() + 6 + i * sizeof(GroupIconEntry));
        // One byte cannot hold 256, so the icon format writes that width as 0.
        sizes.push_back(entry->width == 0 ? 256 : entry->width);
        EXPECT_EQ(entry->bitCount, 32);
        // An entry holds the id of a separate RT_ICON resource, not the image itself. An id that
        // leads nowhere gives an empty view and fails the signature check.
        const std::string_view image = resource(RT_ICON, MAKEINTRESOURCEW(entry->id));
        EXPECT_TRUE(image.starts_with("\x89PNG\r\n\x1a\n")) << "image " << i << " is not PNG";
    }
    EXPECT_THAT(sizes, ElementsAre(32, 16, 24, 48, 64, 256));
}

TEST_F(ExecutableResources, ManifestAsksForCommonControls6Only) {
    const std::string manifest(resource(RT_MANIFEST, MAKEINTRESOURCEW(1)));
    EXPECT_THAT(manifest, HasSubstr("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
    EXPECT_THAT(manifest, HasSubstr("processorArchitecture=\"*\""));
    EXPECT_THAT(manifest, HasSubstr("language=\"*\""));
    std::size_t dependencies = 0;
    for (auto at = manifest.find("<dependency>"); at != std::string::npos;
         at = manifest.find("<dependency>", at + 1))
        ++dependencies;
    EXPECT_EQ(dependencies, 1u);
    // The search also catches dpiAwareness, which begins with the same letters.
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
}

std::string versionString(const std::vector<char>& info, const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    // For a string the length counts the closing NUL: "0.1.0" gives 6, and 5 characters are kept.
    // A missing name gives an empty string, so the comparison in the test fails.
    if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return {};
    return utf8FromWide(std::wstring(value, length - 1));
}

TEST_F(ExecutableResources, VersionIs010WithTheProductTexts) {
    const std::wstring path = besideThisProgram(L"kvx-novaro.exe").wstring();
    std::vector<char> info(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, DWORD(info.size()), info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major number and the low word the minor. MAKELONG takes the low word
    // first, hence the 1 before the 0.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(1, 0)); // 0.1
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);             // .0.0
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(1, 0));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    EXPECT_EQ(versionString(info, L"FileVersion"), "0.1.0");
    EXPECT_EQ(versionString(info, L"ProductVersion"), "0.1.0");
    EXPECT_EQ(versionString(info, L"CompanyName"), "Termak Industries");
    EXPECT_EQ(versionString(info, L"FileDescription"), "kvx-novaro");
    EXPECT_EQ(versionString(info, L"ProductName"), "kvx-novaro");
}

struct Finished {
    DWORD exitCode = 0;
    std::string stderrText;
};

// Runs a program with stderr in a pipe, as a user redirecting it would see it.
Finished runCapturingStderr(const fs::path& program) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    // Both ends were created inheritable; this leaves only the write end for the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = writeEnd;
    // Text printed to stdout goes into the same pipe, so it also ends up in stderrText.
    startup.hStdOutput = writeEnd;
    PROCESS_INFORMATION process{};
    // The quotes keep a path with spaces as one argument. CreateProcessW may write into this
    // buffer, so it must be a modifiable string.
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    Finished finished;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        finished.exitCode = DWORD(-1);
        // The error is read before the handles are closed, since those calls could replace it.
        finished.stderrText = "cannot start: " + systemMessage(GetLastError());
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return finished;
    }
    // ReadFile reports the end only when no write handle is left. With this one open, the loop
    // below would wait forever after the child ends.
    CloseHandle(writeEnd);
    char buffer[512];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
        finished.stderrText.append(buffer, read);
    // Waiting comes after reading, because a child that fills the pipe would block and never exit.
    // If the minute runs out, the exit code is 259 (STILL_ACTIVE), which does not match the
    // expected 101.
    WaitForSingleObject(process.hProcess, 60000);
    GetExitCodeProcess(process.hProcess, &finished.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    return finished;
}

bool runtimeInstalled() {
    HMODULE loader = LoadLibraryW(besideThisProgram(L"WebView2Loader.dll").c_str());
    if (loader == nullptr)
        return false;
    using Query = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(loader, "GetAvailableCoreWebView2BrowserVersionString")));
    LPWSTR version = nullptr;
    // A null folder asks for the installed runtime. The version string is allocated for the
    // caller, who must free it; CoTaskMemFree accepts null.
    const bool found = query != nullptr && SUCCEEDED(query(nullptr, &version)) && version != nullptr;
    CoTaskMemFree(version);
    FreeLibrary(loader);
    return found;
}

std::vector<fs::path> webViewDataFolders() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        if (entry.path().filename().wstring().starts_with(L"kvx-novaro-webview-"))
            found.push_back(entry.path());
    // Directory order is unspecified; sorting lets two listings be compared with ==.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(StartFailure, WithoutTheRuntimeTheProgramSaysSoOnOneLineAndExits101) {
    if (runtimeInstalled())
        GTEST_SKIP() << "the WebView2 runtime is installed here: the program would open its window";
    // Taken before the run, so folders left by earlier runs do not fail the comparison.
    const auto dataFoldersBefore = webViewDataFolders();
    const Finished run = runCapturingStderr(besideThisProgram(L"kvx-novaro.exe"));
    EXPECT_EQ(run.exitCode, 101u);
    // stderr is in text mode: the line ends in CR LF, as Windows' lines do.
    EXPECT_EQ(run.stderrText, "fatal error: error while running the application: the Microsoft Edge WebView2 "
                              "Runtime is not installed; get it from "
                              "https://developer.microsoft.com/microsoft-edge/webview2/\r\n");
    EXPECT_EQ(webViewDataFolders(), dataFoldersBefore) << "the run's web-view data folder is removed";
}

// This needs no skip where the runtime is installed, because the missing loader stops the program
// first. The process id in the folder name keeps simultaneous runs apart.
TEST(StartFailure, WithoutTheLoaderDllTheProgramSaysSoOnOneLineAndExits101) {
    // A copy of the program in a folder of its own, without WebView2Loader.dll.
    const fs::path folder =
        fs::temp_directory_path() / ("kvx-no-loader-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);
    fs::copy_file(besideThisProgram(L"kvx-novaro.exe"), folder / "kvx-novaro.exe",
                  fs::copy_options::overwrite_existing);
    const Finished run = runCapturingStderr(folder / "kvx-novaro.exe");
    fs::remove_all(folder);
    EXPECT_EQ(run.exitCode, 101u);
    EXPECT_THAT(run.stderrText,
                ::testing::StartsWith("fatal error: error while running the application: "
                                      "WebView2Loader.dll cannot be loaded from the program's folder"));
    // One newline in total means the whole message is on one line, whatever follows the checked
    // beginning.
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1);
}

} // namespace
} // namespace kvx
