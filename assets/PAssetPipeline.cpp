/*
 * Gives the pipeline's operations their shared groundwork: the check that an asset may be worked
 * on, the progress line and the writing of atlas pages on several threads. The page writer fills
 * one job queue, starts workers on it and waits for them before it judges the outcome.
 */
#include "assets/PAssetPipeline.h"

#include <memory>

#include "assets/AtlasPages.h"
#include "assets/PAssetHost.h"
#include "assets/PCompute.h"
#include "assets/PThreadPackTexture.h"
#include "assets/RECT_PACK.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

PAssetPipeline::PAssetPipeline(PProjectModel& project, PAssetHost& host, PSwitches& switches)
    : m_project(project), m_host(host), m_switches(switches),
      m_compute(std::make_unique<PCompute>(host, switches)) {}

PAssetPipeline::~PAssetPipeline() = default;

SString PAssetPipeline::GetWorkingUid(const SJsonObj* asset, int kind) const {
    SString uid = GetAssetUid(asset);
    if (!asset || !m_project.IsProjectOpen() || GetAssetKindOfName(uid.GetText()) != kind ||
        !m_project.FindAsset(uid.GetText()))
        return SString();
    return uid;
}

void PAssetPipeline::SetProgress(bool quiet, const char* text) const {
    if (!quiet) m_host.SetProgressText(text);
}

bool PAssetPipeline::WritePages(const std::vector<RECT_PACK*>& pages, const SString& folder,
                                int maxPage, bool quiet) const {
    PThreadPackTexture::JOBS jobs;
    // The workers share this one local object, so it is filled before the first starts and must
    // outlive the last.
    for (const RECT_PACK* page : pages)
        jobs.queue.Push(page);
    jobs.total = int(pages.size());
    jobs.folder = folder;
    jobs.maxPage = maxPage;
    jobs.quiet = quiet;
    jobs.host = &m_host;
    std::vector<std::unique_ptr<PThreadPackTexture>> workers;
    for (int i = m_switches.GetThreadCount(); i > 0; i--) {
        workers.push_back(std::make_unique<PThreadPackTexture>(jobs));
        workers.back()->Start();
    }
    bool written = true;
    for (const std::unique_ptr<PThreadPackTexture>& worker : workers) {
        // Wait stands outside the test, so a failed worker does not keep the others from being
        // waited for.
        worker->Wait();
        written = written && worker->HasWrittenAll();
    }
    // Pages no worker could take were not written either.
    return written && jobs.queue.GetCount() == 0;
}
