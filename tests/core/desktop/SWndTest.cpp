/*
 * Checks SWnd, the object behind a platform window: creating and destroying it, its entries in the
 * window and thread maps, and the block transfers it assembles from messages. WM_TRANSFER_OPEN
 * takes a tag and a length and returns a handle, WM_TRANSFER_APPEND adds one word at a time under
 * that handle, and WM_TRANSFER_FINISH closes it. The window then gets the finished block as
 * WM_TRANSFER_BLOCK. BlockWindow overrides WindowProc to record these blocks and hands the rest to
 * SWnd, which does the assembling.
 */
#include "core/desktop/SWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "core/desktop/SWndMap.h"
#include "core/threads/SThread.h"
#include "core/threads/SThreadMap.h"
#include "platform/MessageLoop.h"
#include "platform/Threads.h"
#include "platform/Window.h"

namespace {

// Keeps a copy of every finished block and of the other messages it gets.
class BlockWindow : public SWnd {
public:
    struct BLOCK {
        WPARAM tag;
        std::vector<std::uint8_t> bytes;
    };

    LRESULT WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TRANSFER_BLOCK) {
            auto* block = reinterpret_cast<const std::uint8_t*>(lParam);
            std::uint32_t length;
            std::memcpy(&length, block, 4);
            // The length field keeps the length asked for, while the data area is rounded down to
            // whole words plus one more. A length of 10 gives 8 + 4 = 12 data bytes after a header
            // of 16, so 28 bytes are copied.
            std::uint32_t size = kBlockHeaderSize + (length & ~3u) + 4;
            m_blocks.push_back({wParam, {block, block + size}});
            m_blockThreads.push_back(GetCurrentThreadId());
            return 0;
        }
        // Returning wParam plus one lets a sender see that its message reached this object. The
        // transfer messages have to go on to SWnd, or no block would ever be assembled.
        if (message == WM_USER) return LRESULT(wParam) + 1;
        return SWnd::WindowProc(message, wParam, lParam);
    }

    LRESULT Send(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        return platform::SendMessage(GetHandle(), message, wParam, lParam);
    }

    std::vector<BLOCK> m_blocks;
    std::vector<std::uint32_t> m_blockThreads;
};

std::uint64_t ReadLittleEndian(const std::vector<std::uint8_t>& bytes, int at, int size) {
    std::uint64_t value = 0;
    // Starts at the highest byte, so each step shifts the earlier ones up and the byte at the
    // lowest index ends up lowest.
    for (int i = size - 1; i >= 0; i--)
        value = value << 8 | bytes[at + i];
    return value;
}

bool IsInWindowMaps(SWnd* window, HWND handle) {
    // Looks up the record of the calling thread, so it only makes sense on the thread that made
    // the window. A null window stands for one already destroyed, which may be in neither map. The
    // lock is held across both lookups, and the two answers have to agree.
    std::lock_guard lock(WndMap->GetLock());
    bool inMap = window && WndMap->Find(handle) == window;
    bool inRecord = false;
    ThreadMap->Update(GetCurrentThreadId(), [&](STHREADREC& record) {
        inRecord = record.messageWindows.count(handle) != 0;
    });
    EXPECT_EQ(inMap, inRecord);
    return inMap;
}

TEST(SWnd, CreateMakesOneWindowEnteredInTheMaps) {
    HWND handle;
    {
        SWnd window;
        EXPECT_EQ(window.GetHandle(), nullptr);
        ASSERT_TRUE(window.Create("server", HWND_MESSAGE));
        handle = window.GetHandle();
        EXPECT_TRUE(platform::IsWindow(handle));
        EXPECT_EQ(window.GetThreadId(), GetCurrentThreadId());
        EXPECT_TRUE(IsInWindowMaps(&window, handle));
        // An object owns one window at a time: a second Create is refused and the first handle
        // stays valid.
        EXPECT_FALSE(window.Create("again", HWND_MESSAGE));
        EXPECT_EQ(window.GetHandle(), handle);

        EXPECT_TRUE(window.SetText("@VarnokStudio"));
        EXPECT_EQ(platform::GetWindowText(handle), "@VarnokStudio");
    }
    // The object's destructor has destroyed the window and taken it out of both maps.
    EXPECT_FALSE(platform::IsWindow(handle));
    EXPECT_FALSE(IsInWindowMaps(nullptr, handle));
    EXPECT_EQ(WndMap->Find(handle), nullptr);
}

TEST(SWnd, DestroyedWindowLeavesTheObjectWithoutHandleAndOutOfTheMaps) {
    SWnd window;
    ASSERT_TRUE(window.Create("", nullptr));
    HWND handle = window.GetHandle();
    // The window is destroyed behind the object's back, which has to clear its own handle all the
    // same.
    EXPECT_TRUE(platform::DestroyWindow(handle));
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_FALSE(IsInWindowMaps(&window, handle));
    EXPECT_FALSE(window.SetText("gone"));
    // The object can make a new window.
    EXPECT_TRUE(window.Create("", HWND_MESSAGE));
}

TEST(SWnd, WindowMadeOnAThreadWithoutRecordIsInTheWindowMapOnly) {
    std::thread([] {
        SWnd window;
        ASSERT_TRUE(window.Create("worker", HWND_MESSAGE));
        EXPECT_EQ(WndMap->Find(window.GetHandle()), &window);
        // Update returns false because a plain std::thread has no record, unlike the SThread in
        // the next test. The window works without one.
        EXPECT_FALSE(ThreadMap->Update(GetCurrentThreadId(), [](STHREADREC&) {}));
    }).join();
}

TEST(SWnd, WindowMadeOnAWorkerIsInItsThreadRecordWhileItLives) {
    SThread worker;
    bool listed = false;
    worker.SetCallback([&] {
        SWnd window;
        ASSERT_TRUE(window.Create("worker", HWND_MESSAGE));
        listed = IsInWindowMaps(&window, window.GetHandle());
        HWND handle = window.GetHandle();
        platform::DestroyWindow(handle);
        EXPECT_FALSE(IsInWindowMaps(&window, handle));
    });
    ASSERT_TRUE(worker.Start());
    // The worker writes listed, so it may only be read after this wait.
    worker.Wait();
    EXPECT_TRUE(listed);
}

TEST(SWnd, MessagesReachTheObject) {
    BlockWindow window;
    ASSERT_TRUE(window.Create("", HWND_MESSAGE));
    EXPECT_EQ(window.Send(WM_USER, 41, 0), 42);
    // A posted message takes the other way: it waits in the queue until it is fetched, and its
    // result comes back from DispatchMessage.
    platform::PostMessage(window.GetHandle(), WM_USER, 1, 0);
    MSG msg;
    ASSERT_TRUE(platform::PeekMessage(msg));
    EXPECT_EQ(platform::DispatchMessage(msg), 2);
    EXPECT_EQ(window.Send(WM_USER + 1, 0, 0), 0);
}

TEST(SWnd, TransferFillsItsBlockMostSignificantByteFirst) {
    BlockWindow window;
    ASSERT_TRUE(window.Create("", HWND_MESSAGE));
    LRESULT handle = window.Send(WM_TRANSFER_OPEN, 0xAB, 10);
    ASSERT_EQ(handle, 1);
    // Ten bytes round down to 8, plus 4: three words fit, the fourth is dropped.
    for (std::uint32_t word : {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u})
        window.Send(WM_TRANSFER_APPEND, WPARAM(handle), word);
    // The finishing value is stored lowest byte first, the opposite of the data words, so the
    // block below mixes both orders.
    window.Send(WM_TRANSFER_FINISH, WPARAM(handle), 0x0102030405060708);

    ASSERT_EQ(window.m_blocks.size(), 1u);
    const BlockWindow::BLOCK& block = window.m_blocks[0];
    EXPECT_EQ(block.tag, 0xABu);
    const std::vector<std::uint8_t> expected = {
        10,   0,    0,    0,                                                    // length
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,                         // finishing value
        0,    0,    0,    0,                                                    // zero
        0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, // data
    };
    EXPECT_EQ(block.bytes, expected);
}

TEST(SWnd, UnfilledDataReadsAsZero) {
    BlockWindow window;
    ASSERT_TRUE(window.Create("", HWND_MESSAGE));
    LRESULT handle = window.Send(WM_TRANSFER_OPEN, 7, 12);
    window.Send(WM_TRANSFER_APPEND, WPARAM(handle), 0xFFFFFFFF);
    // All 64 bits of the finishing value are kept, so -1 fills eight bytes with ones.
    window.Send(WM_TRANSFER_FINISH, WPARAM(handle), -1);
    ASSERT_EQ(window.m_blocks.size(), 1u);
    const std::vector<std::uint8_t>& bytes = window.m_blocks[0].bytes;
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(ReadLittleEndian(bytes, 0, 4), 12u);
    EXPECT_EQ(ReadLittleEndian(bytes, 4, 8), ~0ull);
    EXPECT_EQ(ReadLittleEndian(bytes, 16, 4), 0xFFFFFFFFu);
    // A length of 12 makes a data area of 12 + 4 = 16 bytes from offset 16. The one word sent
    // fills 16 to 19, and the rest has to be zero.
    for (int i = 20; i < 32; i++)
        EXPECT_EQ(bytes[i], 0) << i;
}

TEST(SWnd, RefusedOpensGiveNoHandle) {
    BlockWindow window;
    ASSERT_TRUE(window.Create("", HWND_MESSAGE));
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 1, 0), 0);
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 1, SWnd::kMaxTransferLength + 1), 0);
    // Only the low 32 bits are the length.
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 1, 0x100000000), 0);
    // The low half is 4, so this one opens. It gets handle 1, which shows that the refused
    // attempts used up none.
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 1, 0x100000004), 1);
}

TEST(SWnd, HandlesAreReusedOnceTheirTransferHasFinished) {
    BlockWindow window;
    ASSERT_TRUE(window.Create("", HWND_MESSAGE));
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 1, 4), 1);
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 2, 4), 2);
    window.Send(WM_TRANSFER_FINISH, 1, 0);
    // The lowest free handle is given out: 1 has just been finished, and after that 2 is still
    // open, so the next is 3. The tag plays no part in it.
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 3, 4), 1);
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 4, 4), 3);
    ASSERT_EQ(window.m_blocks.size(), 1u);
    EXPECT_EQ(window.m_blocks[0].tag, 1u);
    // Transfers left open are freed with the window.
}

TEST(SWnd, AtMostSixtyFourTransfersAreOpenAtOnce) {
    BlockWindow window;
    ASSERT_TRUE(window.Create("", HWND_MESSAGE));
    for (int i = 1; i <= SWnd::kMaxOpenTransfers; i++)
        ASSERT_EQ(window.Send(WM_TRANSFER_OPEN, WPARAM(i), 4), i);
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 65, 4), 0);
    // Finishing any transfer frees its place, and the next open gets that same handle 30; then the
    // table is full again.
    window.Send(WM_TRANSFER_FINISH, 30, 0);
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 66, 4), 30);
    EXPECT_EQ(window.Send(WM_TRANSFER_OPEN, 67, 4), 0);
}

TEST(SWnd, AHiddenWindowSitsAtTheScreensOrigin) {
    SWnd window;
    VEC2 point{40, -3};
    // Without a window the conversion fails and leaves the point as it is.
    EXPECT_FALSE(window.ScreenToClient(point));
    ASSERT_TRUE(window.Create("", nullptr));
    EXPECT_TRUE(window.ScreenToClient(point));
    EXPECT_EQ(point, (VEC2{40, -3}));
}

TEST(SWnd, UnknownHandlesAreIgnored) {
    BlockWindow window;
    ASSERT_TRUE(window.Create("", HWND_MESSAGE));
    LRESULT handle = window.Send(WM_TRANSFER_OPEN, 1, 4);
    // No transfer ever has handle 0, 2 has not been opened, and -1 turns into the largest unsigned
    // value, which tests the upper bound.
    for (WPARAM unknown : {WPARAM(0), WPARAM(2), WPARAM(-1)}) {
        SCOPED_TRACE(unknown);
        window.Send(WM_TRANSFER_APPEND, unknown, 0x12345678);
        window.Send(WM_TRANSFER_FINISH, unknown, 0);
    }
    EXPECT_TRUE(window.m_blocks.empty());
    window.Send(WM_TRANSFER_FINISH, WPARAM(handle), 0);
    // The handle is closed by now, so finishing it again must not deliver a second block, nor may
    // the late word show up in the first.
    window.Send(WM_TRANSFER_FINISH, WPARAM(handle), 0);
    window.Send(WM_TRANSFER_APPEND, WPARAM(handle), 0x12345678);
    ASSERT_EQ(window.m_blocks.size(), 1u);
    EXPECT_EQ(ReadLittleEndian(window.m_blocks[0].bytes, 16, 4), 0u);
}

TEST(SWnd, TransferSentFromAnotherThreadIsHandledOnTheWindowsThread) {
    BlockWindow window;
    ASSERT_TRUE(window.Create("live", HWND_MESSAGE));
    HWND handle = window.GetHandle();
    // Taken before the thread starts; inside the lambda the call would give the sender's id.
    std::uint32_t windowThread = GetCurrentThreadId();
    std::thread sender([&] {
        LRESULT transfer = platform::SendMessage(handle, WM_TRANSFER_OPEN, 5, 8);
        platform::SendMessage(handle, WM_TRANSFER_APPEND, WPARAM(transfer), 0xCAFEBABE);
        platform::SendMessage(handle, WM_TRANSFER_FINISH, WPARAM(transfer), 0);
        // Ends the loop below. It is posted last, after the sends have returned, so the block is
        // complete by then.
        platform::PostThreadMessage(windowThread, WM_QUIT, 0, 0);
    });
    MSG msg;
    // The sender waits for the result of each message, so this thread has to keep fetching until
    // WM_QUIT makes GetMessage return 0.
    while (platform::GetMessage(msg) > 0)
        platform::DispatchMessage(msg);
    sender.join();
    ASSERT_EQ(window.m_blocks.size(), 1u);
    EXPECT_EQ(window.m_blockThreads[0], windowThread);
    // The first data word starts at offset 16, highest byte first: 0xCAFEBABE runs from CA at 16
    // to BE at 19.
    EXPECT_EQ(window.m_blocks[0].bytes[16], 0xCA);
    EXPECT_EQ(window.m_blocks[0].bytes[19], 0xBE);
}

} // namespace
