/*
 * Builds the options object that WebView2 reads while it creates its environment. WebView2 asks
 * that object for its scheme registrations, then asks the registration for its name, origins and
 * flags. Both are small COM classes sharing one reference-counting base, and their values are
 * fixed at construction, so the setters answer E_NOTIMPL. Strings and arrays go out as fresh COM
 * allocations that the caller frees.
 */
#include "environment_options.hpp"

#include <atomic>
#include <cstring>

namespace kvx::platform::webview2 {
namespace {

// The runtime version the SDK's headers were made for, read from the SDK by the build.
constexpr const wchar_t* kTargetRuntimeVersion = KVX_WEBVIEW2_TARGET_VERSION;

// COM hands strings out in memory the caller frees with CoTaskMemFree.
HRESULT copyOut(const std::wstring& text, LPWSTR* out) {
    // A null `out` is refused before anything is allocated; when allocation fails, `*out` is left
    // null.
    if (out == nullptr)
        return E_POINTER;
    // The extra character is the terminator: a three-letter scheme takes (3 + 1) * 2 = 8 bytes
    // with Windows' two-byte wchar_t.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (*out == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(*out, text.c_str(), bytes);
    return S_OK;
}

// Holds the reference count for the COM classes below. `Self` is the concrete class, so the delete
// runs on the full type and needs no virtual destructor, which COM interfaces lack.
template <typename Self> class RefCounted {
  protected:
    ULONG addRef() { return ++references_; }
    ULONG release(Self* self) {
        // The new count is kept in a local because `references_` is gone once `self` is deleted.
        // The atomic decrement lets exactly one thread see zero.
        const ULONG left = --references_;
        if (left == 0)
            delete self;
        return left;
    }

  private:
    // Starts at zero, not one: the first ComPtr built from the raw pointer adds the first
    // reference. An object never put in a ComPtr would not be freed.
    std::atomic<ULONG> references_{0};
};

// Describes one custom scheme to WebView2: its name, that it counts as secure and has a host part,
// and the single origin allowed to request it.
class SchemeRegistration final : public ICoreWebView2CustomSchemeRegistration,
                                 RefCounted<SchemeRegistration> {
  public:
    SchemeRegistration(std::wstring scheme, std::wstring origin)
        : scheme_(std::move(scheme)), origin_(std::move(origin)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_ICoreWebView2CustomSchemeRegistration)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<ICoreWebView2CustomSchemeRegistration*>(this);
        // COM requires every interface pointer handed out to carry its own reference, which the
        // receiver later releases.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return addRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* name) override { return copyOut(scheme_, name); }
    HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* secure) override {
        if (secure == nullptr)
            return E_POINTER;
        *secure = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL) override { return E_NOTIMPL; }
    // Returns an array of one string in two allocations, the array and the string in it; on
    // success the caller owns and frees both.
    HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override {
        if (count == nullptr || origins == nullptr)
            return E_POINTER;
        *origins = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR)));
        if (*origins == nullptr)
            return E_OUTOFMEMORY;
        // If the string cannot be copied, the array is freed and nulled here, since a caller that
        // sees a failure will not free it.
        if (const HRESULT copied = copyOut(origin_, &(*origins)[0]); FAILED(copied)) {
            CoTaskMemFree(*origins);
            *origins = nullptr;
            return copied;
        }
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32, LPCWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* hasAuthority) override {
        if (hasAuthority == nullptr)
            return E_POINTER;
        *hasAuthority = TRUE; // kvx://localhost/...: the origin has a host
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL) override { return E_NOTIMPL; }

  private:
    std::wstring scheme_;
    std::wstring origin_;
};

// Implements two interfaces that each derive from IUnknown. The base options hold the plain
// settings, while ICoreWebView2EnvironmentOptions4 carries the scheme registrations; WebView2 gets
// from one to the other through QueryInterface.
class Options final : public ICoreWebView2EnvironmentOptions,
                      public ICoreWebView2EnvironmentOptions4,
                      RefCounted<Options> {
  public:
    explicit Options(ComPtr<ICoreWebView2CustomSchemeRegistration> scheme) : scheme_(std::move(scheme)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        // The two bases sit at different addresses, so each id needs its own cast. IUnknown always
        // yields the same base because COM compares IUnknown pointers to tell whether two
        // interfaces belong to one object.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ICoreWebView2EnvironmentOptions))
            *object = static_cast<ICoreWebView2EnvironmentOptions*>(this);
        else if (IsEqualIID(id, IID_ICoreWebView2EnvironmentOptions4))
            *object = static_cast<ICoreWebView2EnvironmentOptions4*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // This one override serves both bases, so a reference taken through either interface counts
    // towards the same total.
    ULONG STDMETHODCALLTYPE AddRef() override { return addRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    // Everything else keeps the runtime's default: empty, or false.
    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
        return copyOut(L"", value);
    }
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return copyOut(L"", value); }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
        return copyOut(kTargetRuntimeVersion, value);
    }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
        if (allow == nullptr)
            return E_POINTER;
        *allow = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }

    // Hands out an array of one registration. The caller frees the array and releases the pointer
    // in it.
    HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
        UINT32* count, ICoreWebView2CustomSchemeRegistration*** registrations) override {
        if (count == nullptr || registrations == nullptr)
            return E_POINTER;
        *registrations = static_cast<ICoreWebView2CustomSchemeRegistration**>(
            CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration*)));
        if (*registrations == nullptr)
            return E_OUTOFMEMORY;
        // CopyTo adds a reference for the caller, so `scheme_` stays valid after the caller
        // releases its pointer and the method can be called again.
        scheme_.CopyTo(&(*registrations)[0]);
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32,
                                                           ICoreWebView2CustomSchemeRegistration**) override {
        return E_NOTIMPL;
    }

  private:
    ComPtr<ICoreWebView2CustomSchemeRegistration> scheme_;
};

} // namespace

ComPtr<ICoreWebView2EnvironmentOptions> environmentOptions(const std::wstring& scheme,
                                                           const std::wstring& origin) {
    // The count goes from 0 to 1 here and to 2 once Options holds its copy; when this local goes,
    // Options is left as the sole owner, and releasing the options frees the registration too.
    ComPtr<ICoreWebView2CustomSchemeRegistration> registration(new SchemeRegistration(scheme, origin));
    return ComPtr<ICoreWebView2EnvironmentOptions>(
        static_cast<ICoreWebView2EnvironmentOptions*>(new Options(registration)));
}

} // namespace kvx::platform::webview2
