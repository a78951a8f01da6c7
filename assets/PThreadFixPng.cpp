#include "assets/PThreadFixPng.h"

#include "assets/PAssetHost.h"
#include "assets/PCompute.h"
#include "assets/PSolidifyCache.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

PThreadFixPng::~PThreadFixPng() {
    Wait();
}

void PThreadFixPng::Run() {
    PNG_FILE file;
    while (m_jobs.queue.Pop(file)) {
        if (m_jobs.host->IsBuildAborted()) {
            m_jobs.aborted = true;
            return;
        }
        std::string digest;
        bool modified = Repair(file, digest);
        m_done.push_back({file.key, digest});
        SString line = SString(" \x95 ") + file.relative;
        if (modified) line += " modified";
        m_jobs.host->Log(line.GetText());
    }
}

bool PThreadFixPng::Repair(const PNG_FILE& file, std::string& digest) {
    SMem bytes;
    if (!bytes.LoadFile(file.path.GetText())) return false;
    digest = GetMD5Mem(&bytes).GetText();
    const std::string* cached = m_jobs.cache->FindDigest(file.key);
    if (cached && *cached == digest) return false;
    SImage image;
    if (!image.LoadFromMemory(bytes.GetBuffer(), bytes.GetSize())) return false;
    m_jobs.compute->SolidifyImage(image, m_index, m_jobs.useGpu);
    SMem png;
    if (!image.SavePng(&png, nullptr, false) || !MayRewrite(file.path) ||
        !png.SaveFile(file.path.GetText()))
        return false;
    digest = GetMD5Mem(&png).GetText();
    return true;
}

bool PThreadFixPng::MayRewrite(const SString& path) const {
    int attributes = GetPathAttributes(path.GetText());
    if (attributes < 0 || (attributes & platform::kAttributeReadOnly)) return false;
    SString folder = path;
    while (folder.GetLength() > m_jobs.projectFolder.GetLength()) {
        if (SDisk::IsLink(folder.GetText())) return false;
        SString parent = SPath(folder.GetText()).GetParentFolder();
        if (parent.GetLength() >= folder.GetLength()) break;
        folder = parent;
    }
    return true;
}
