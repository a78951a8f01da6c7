/*
 * Runs each queued PNG through load, digest check, solidify and encode, then stages changed bytes
 * on the shared commit queue. A staged file may be committed by another worker or by the thread in
 * CommitUntilLeft, so its record lands in that one's list; the full result is the lists of all
 * workers plus the queue's. The digest recorded is that of the bytes the file holds after the
 * attempt.
 */
#include "assets/PThreadFixPng.h"

#include <optional>

#include "assets/PAssetHost.h"
#include "assets/PCompute.h"
#include "assets/PPngCommitQueue.h"
#include "assets/PSolidifyCache.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileSystem.h"
#include "project/ProjectFolders.h"

PThreadFixPng::PThreadFixPng(JOBS& jobs, int index) : m_jobs(jobs), m_index(index) {}

PThreadFixPng::~PThreadFixPng() {
    // Waits here because m_done, which Run fills, is gone by the time the base destructor runs.
    Wait();
}

void PThreadFixPng::Run() {
    PNG_FILE file;
    while (m_jobs.queue.Pop(file)) {
        if (m_jobs.host->IsBuildAborted()) {
            // The file just popped gets no record, but the worker still commits staged files and
            // calls Leave below; without that call CommitUntilLeft would go on waiting.
            m_jobs.aborted = true;
            break;
        }
        Repair(file);
    }
    // What still waits is replaced by every thread at once, so the pass's
    // last syncs overlap.
    while (std::optional<STAGED> staged = m_jobs.commits->Take())
        m_done.push_back(Commit(*m_jobs.host, *staged));
    // Comes after this worker's last Push and Commit, so once CommitUntilLeft returns, no worker
    // is still replacing a file.
    m_jobs.commits->Leave();
}

void PThreadFixPng::Repair(PNG_FILE& file) {
    SMem bytes;
    if (!bytes.LoadFile(file.path.GetText()))
        return m_done.push_back(Report(*m_jobs.host, file, std::string(), false));
    std::string digest = GetMD5Mem(&bytes).GetText();
    const std::string* cached = m_jobs.cache->FindDigest(file.key);
    SImage image;
    // The digest is tested first, so a cache hit skips the decoding.
    if ((cached && *cached == digest) || !image.LoadFromMemory(bytes.GetBuffer(), bytes.GetSize()))
        return m_done.push_back(Report(*m_jobs.host, file, digest, false));
    m_jobs.compute->SolidifyImage(image, m_index, m_jobs.useGpu);
    SMem png;
    if (!image.SavePng(&png, nullptr, false) || png.Equals(bytes))
        return m_done.push_back(Report(*m_jobs.host, file, digest, false));
    auto writer = std::make_unique<platform::AtomicFileWriter>();
    // MayRewrite comes first so that no temporary is opened for a file that must stay.
    if (!MayRewrite(file.path) || !writer->Open(file.path.GetText()) ||
        !writer->Write(png.GetBuffer(), size_t(png.GetSize())) || !writer->StartWriteBack())
        return m_done.push_back(Report(*m_jobs.host, file, digest, false));
    // file is moved away here and must not be used afterwards.
    std::optional<STAGED> oldest = m_jobs.commits->Push(
        {std::move(file), digest, GetMD5Mem(&png).GetText(), std::move(writer)});
    if (oldest) m_done.push_back(Commit(*m_jobs.host, *oldest));
}

PThreadFixPng::DONE PThreadFixPng::Commit(PAssetHost& host, STAGED& staged) {
    bool replaced = staged.writer->Commit();
    // A failed commit records the old digest, since the original bytes are still in place.
    return Report(host, staged.file, replaced ? staged.newDigest : staged.oldDigest, replaced);
}

PThreadFixPng::DONE PThreadFixPng::Report(PAssetHost& host, const PNG_FILE& file,
                                          const std::string& digest, bool modified) {
    // The log shows the path as the file system spells it.
    SString shown = file.relative;
    shown.ReplaceChar('\\', '/');
    SString line = SString(" \x95 ") + shown;
    if (modified) line += " modified";
    host.Log(line.GetText());
    return {file.key, digest};
}

bool PThreadFixPng::MayRewrite(const SString& path) const {
    int attributes = GetPathAttributes(path.GetText());
    if (attributes < 0 || (attributes & platform::kAttributeReadOnly)) return false;
    return IsOwnPath(path, m_jobs.projectFolder);
}
