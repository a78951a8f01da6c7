#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/VEC2.h"
#include "platform/Messages.h"

// The framework's hidden message window, bound to the thread that creates it.
// Its messages go to WindowProc, which subclasses extend. It also takes blocks
// of data that arrive in 32-bit pieces: WM_TRANSFER_OPEN (wParam tag, lParam
// length) answers a handle, WM_TRANSFER_APPEND (wParam handle, lParam a word)
// adds four bytes, most significant first, and WM_TRANSFER_FINISH (wParam
// handle, lParam a value) sends the window WM_TRANSFER_BLOCK with the tag and
// the block's address; the receiver copies what it needs before it returns.
//
// A block, little-endian: the length (4 bytes), the finishing value (8), zero
// (4), then the data area of (length rounded down to a multiple of 4) + 4
// bytes, zero where no word reached.
class SWnd {
public:
    static constexpr const char* kClassName = "VARNOK_WND";
    static constexpr int kBlockHeaderSize = 16;
    // Longer transfers are refused, as length 0 is.
    static constexpr std::uint32_t kMaxTransferLength = 256 << 20;
    // A transfer never finished keeps its block until the window goes: opens
    // beyond this many unfinished ones are refused.
    static constexpr int kMaxOpenTransfers = 64;

    // The window class of hidden windows, registered at framework start-up.
    static bool RegisterWindowClass();
    static void UnregisterWindowClass();

    SWnd() = default;
    SWnd(const SWnd&) = delete;
    SWnd& operator=(const SWnd&) = delete;
    // Destroys the window and frees the blocks of unfinished transfers.
    virtual ~SWnd();

    // Makes the window on the calling thread, a pop-up without a parent, and
    // enters it in the application state's window maps. HWND_MESSAGE as parent
    // makes a message-only window. False when the window exists already or
    // cannot be made.
    bool Create(const char* name, HWND parent);
    virtual bool SetText(const char* text);
    // A screen point to this window's client coordinates; false, the point
    // unchanged, when the window does not exist.
    bool ScreenToClient(VEC2& point) const;
    // Subclasses handle their messages and pass the others on to this one.
    virtual LRESULT WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam);

    HWND GetHandle() const { return m_window; }
    std::uint32_t GetThreadId() const { return m_threadId; }

private:
    struct TRANSFER {
        std::unique_ptr<std::uint8_t[]> block;
        std::uint32_t length = 0;
        std::uint32_t position = 0; // offset of the next word in the block
        std::uint64_t tag = 0;
        bool used = false; // from opening until the finished block has been handled
    };

    // The procedure of the window class: finds the object of the window.
    static LRESULT SWndProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
    void Register();
    // Takes the window out of the maps, when it leads to this object.
    void Unregister(HWND window);

    LRESULT OpenTransfer(std::uint64_t tag, std::uint32_t length);
    void AppendToTransfer(WPARAM handle, std::uint32_t word);
    void FinishTransfer(WPARAM handle, std::uint64_t value);
    // The open transfer of a handle, or null.
    TRANSFER* FindTransfer(WPARAM handle);

    std::uint32_t m_threadId = 0;
    HWND m_window = nullptr;
    std::vector<TRANSFER> m_transfers; // the handle of transfer i is i + 1
};
