#pragma once

// The WebView2 SDK's own helpers (WRL's Callback and Make) need headers that mingw-w64 lacks, so
// handlers are one small COM class: a reference count around a function.

#include <atomic>
#include <functional>
#include <utility>
#include <windows.h>
#include <wrl/client.h>

namespace kvx::platform::webview2 {

using Microsoft::WRL::ComPtr;

template <typename Interface, typename Method = decltype(&Interface::Invoke)> class Callback;

template <typename Interface, typename Owner, typename... Args>
class Callback<Interface, HRESULT (STDMETHODCALLTYPE Owner::*)(Args...)> final : public Interface {
  public:
    Callback(const IID& id, std::function<HRESULT(Args...)> invoke) : id_(id), invoke_(std::move(invoke)) {}

    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_(args...); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, id_)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

  private:
    const IID& id_;
    std::function<HRESULT(Args...)> invoke_;
    std::atomic<ULONG> references_{0};
};

// A handler object for `Interface` (whose IID is `id`) that calls `invoke`.
template <typename Interface, typename Function>
ComPtr<Interface> callback(const IID& id, Function&& invoke) {
    return ComPtr<Interface>(new Callback<Interface>(id, std::forward<Function>(invoke)));
}

} // namespace kvx::platform::webview2
