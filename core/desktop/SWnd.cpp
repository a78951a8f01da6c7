/*
 * Ties a hidden window to its C++ object and gathers data blocks sent to it in pieces. Create
 * makes the window and enters it in the window map and in its thread's record; from then on
 * SWndProc finds the object by the handle and passes messages to WindowProc. The transfer messages
 * run there in the order open, append, finish, and share the slots in m_transfers. WM_DESTROY
 * takes the window out of both maps again.
 */
#include "core/desktop/SWnd.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "core/desktop/SWndMap.h"
#include "core/threads/SThreadMap.h"
#include "platform/MessageLoop.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

void WriteLittleEndian(std::uint8_t* at, std::uint64_t value, int size) {
    for (int i = 0; i < size; i++)
        at[i] = std::uint8_t(value >> (8 * i));
}

// The block's whole size for a transfer of length bytes.
std::uint32_t BlockSize(std::uint32_t length) {
    // Lengths 4 and 5 both give 16 + 4 + 4 = 24, length 3 gives 20. With the length limited to
    // kMaxTransferLength the sum cannot overflow.
    return SWnd::kBlockHeaderSize + (length & ~3u) + 4;
}

} // namespace

bool SWnd::RegisterWindowClass() {
    return platform::RegisterWindowClass(kClassName, SWndProc);
}

void SWnd::UnregisterWindowClass() {
    platform::UnregisterWindowClass(kClassName);
}

SWnd::~SWnd() {
    if (!m_window) return;
    // WM_DESTROY clears m_window while the window is being destroyed, so the handle is kept for
    // Unregister. The subclass part of the object is already gone here: that message reaches
    // SWnd's own WindowProc.
    HWND window = m_window;
    platform::DestroyWindow(window);
    // A window that another thread owns cannot be destroyed here; it must at
    // least no longer lead to this object.
    Unregister(window);
}

bool SWnd::Create(const char* name, HWND parent) {
    if (m_window || !WndMap) return false;
    HWND window = platform::CreateWindow(kClassName, name, parent ? 0 : WS_POPUP, parent);
    if (!window) return false;
    // The handle and the thread id must both be set before Register, which enters the one under
    // the other.
    m_window = window;
    m_threadId = GetCurrentThreadId();
    Register();
    return true;
}

bool SWnd::SetText(const char* text) {
    return platform::SetWindowText(m_window, text);
}

bool SWnd::ScreenToClient(VEC2& point) const {
    int x = point.x, y = point.y;
    if (!platform::ScreenToClient(m_window, x, y)) return false;
    point = {x, y};
    return true;
}

LRESULT SWnd::WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Kept because WM_DESTROY clears m_window and the default procedure still needs the handle.
    HWND window = m_window;
    switch (message) {
    case WM_DESTROY:
        m_window = nullptr;
        break;
    case WM_TRANSFER_OPEN:
        return OpenTransfer(wParam, std::uint32_t(lParam));
    case WM_TRANSFER_APPEND:
        AppendToTransfer(wParam, std::uint32_t(lParam));
        break;
    case WM_TRANSFER_FINISH:
        FinishTransfer(wParam, std::uint64_t(lParam));
        break;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

LRESULT SWnd::SWndProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    SWnd* object = WndMap ? WndMap->Find(window) : nullptr;
    // Messages of the window's creation come before it is entered in the map.
    if (!object) return platform::DefWindowProc(window, message, wParam, lParam);
    LRESULT result = object->WindowProc(message, wParam, lParam);
    // Only after WindowProc, so that the object still handles the message. The handle comes from
    // the parameter, as m_window is null by now.
    if (message == WM_DESTROY) object->Unregister(window);
    return result;
}

void SWnd::Register() {
    // Held until the thread's record is changed too, so whoever holds this lock sees both maps
    // agree. Add locks it a second time, which a recursive mutex allows.
    std::lock_guard windows(WndMap->GetLock());
    WndMap->Add(m_window, this);
    if (ThreadMap)
        ThreadMap->Update(m_threadId,
                          [this](STHREADREC& record) { record.messageWindows.insert(m_window); });
}

void SWnd::Unregister(HWND window) {
    if (!WndMap) return;
    std::lock_guard windows(WndMap->GetLock());
    // When the map no longer leads to this object, the thread's record is left alone; a second
    // call for the same window therefore does nothing.
    if (!WndMap->Remove(window, this) || !ThreadMap) return;
    ThreadMap->Update(m_threadId,
                      [window](STHREADREC& record) { record.messageWindows.erase(window); });
}

LRESULT SWnd::OpenTransfer(std::uint64_t tag, std::uint32_t length) {
    if (length == 0 || length > kMaxTransferLength) return 0;
    // Slots still in use count, including one whose finished block is just being handled.
    auto open = std::count_if(m_transfers.begin(), m_transfers.end(),
                              [](const TRANSFER& transfer) { return transfer.used; });
    if (open >= kMaxOpenTransfers) return 0;
    std::uint32_t size = BlockSize(length);
    // The trailing parentheses zero the block, which the data area relies on where no word
    // arrives. Too little memory gives null, and the sender gets handle 0, a refusal.
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[size]());
    if (!block) return 0;
    WriteLittleEndian(block.get(), length, 4);
    auto free = std::find_if(m_transfers.begin(), m_transfers.end(),
                             [](const TRANSFER& transfer) { return !transfer.used; });
    // A free slot is taken again before the list grows. Slots are never erased, because a handle
    // is a position in the list.
    if (free == m_transfers.end()) free = m_transfers.emplace(m_transfers.end());
    *free = {std::move(block), length, kBlockHeaderSize, tag, /*used=*/true};
    return LRESULT(free - m_transfers.begin()) + 1;
}

void SWnd::AppendToTransfer(WPARAM handle, std::uint32_t word) {
    TRANSFER* transfer = FindTransfer(handle);
    // Words past the data area are dropped: for length 5 the block has 24 bytes, so words fit at
    // 16 and 20 and a third is ignored.
    if (!transfer || transfer->position + 4 > BlockSize(transfer->length)) return;
    std::uint8_t* at = transfer->block.get() + transfer->position;
    // The word 0x41424344 is stored as the bytes 41 42 43 44.
    for (int i = 0; i < 4; i++)
        at[i] = std::uint8_t(word >> (24 - 8 * i));
    transfer->position += 4;
}

void SWnd::FinishTransfer(WPARAM handle, std::uint64_t value) {
    TRANSFER* transfer = FindTransfer(handle);
    if (!transfer) return;
    // The block and the tag are taken out first, since an open during the send may grow the list
    // and leave the pointer to the slot dangling. With its block gone the slot is no longer found,
    // so a further append or finish with this handle does nothing meanwhile.
    std::unique_ptr<std::uint8_t[]> block = std::move(transfer->block);
    std::uint64_t tag = transfer->tag;
    // Fills bytes 4 to 11; bytes 12 to 15 stay zero.
    WriteLittleEndian(block.get() + 4, value, 8);
    // The receiver may open transfers of its own meanwhile; this slot stays
    // taken until it returns.
    platform::SendMessage(m_window, WM_TRANSFER_BLOCK, tag, reinterpret_cast<LPARAM>(block.get()));
    // Looked up afresh by index, as the list may have moved. Clearing the slot frees it for the
    // next open.
    m_transfers[handle - 1] = {};
}

SWnd::TRANSFER* SWnd::FindTransfer(WPARAM handle) {
    if (handle < 1 || handle > m_transfers.size()) return nullptr;
    TRANSFER& transfer = m_transfers[handle - 1];
    return transfer.used && transfer.block ? &transfer : nullptr;
}
