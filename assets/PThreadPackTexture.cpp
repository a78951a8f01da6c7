/*
 * Writes pages from the shared queue until it is empty, reusing one image as the buffer.
 */
#include "assets/PThreadPackTexture.h"

#include "assets/AtlasPages.h"
#include "assets/PAssetHost.h"
#include "assets/RECT_PACK.h"
#include "graphics/SImage.h"

PThreadPackTexture::~PThreadPackTexture() {
    Wait();
}

void PThreadPackTexture::Run() {
    const RECT_PACK* page = nullptr;
    // One page image serves every page of its size.
    SImage image;
    while (m_jobs.queue.Pop(page)) {
        // The atomic increment gives each page its own number across the workers.
        int taken = ++m_jobs.taken;
        if (!m_jobs.quiet && m_jobs.host)
            m_jobs.host->SetProgressText(
                SString().Format("Generating packs\x85 %d/%d", taken, m_jobs.total).GetText());
        // A failure clears the flag for good, yet the remaining pages are still written.
        if (!WritePageFile(*page, int(page->tag), m_jobs.folder, m_jobs.maxPage, /*trimmed=*/true,
                           image))
            m_writtenAll = false;
    }
}
