#include "core/net/SNetwork.h"

#include "core/io/SFile.h"
#include "platform/HttpDownload.h"

SNetwork::SNetwork() : m_userAgent("Firefox/133.0") {}

SNetwork::~SNetwork() = default;

void SNetwork::OnBegin(uint64_t, const char*) {}

int32_t SNetwork::OnProgress(int64_t, int64_t, int, const uint8_t*, SStream*, uint64_t) {
    return 0;
}

void SNetwork::OnEnd(int, uint64_t) {}

bool SNetwork::Download(SStream* target, const char* address, uint64_t userValue) {
    OnBegin(userValue, address);
    int status = Fetch(target, address, userValue);
    OnEnd(status, userValue);
    return status == kStatusDone;
}

int SNetwork::Fetch(SStream* target, const char* address, uint64_t userValue) {
    if (!target || !address || !*address) return kStatusBadArguments;
    platform::HttpDownload http;
    if (!http.IsReady()) return kStatusNoSession;
    SString url(address);
    url.ToUtf8();
    if (!http.Open(url.GetText(), m_userAgent.GetText(), m_timeout))
        return CopyLocalFile(target, address);
    return Transfer(http, target, userValue);
}

int SNetwork::Transfer(platform::HttpDownload& http, SStream* target, uint64_t userValue) {
    int64_t total = http.GetContentLength();
    if (total < 0) total = 0;
    int64_t done = 0;
    int failuresInRow = 0;
    int recoveries = 0;
    uint8_t block[kBlockSize];
    for (;;) {
        int length = 0;
        if (!http.Read(block, kBlockSize, &length, m_timeout)) {
            if (++failuresInRow == kMaxFailuresInRow) return kStatusFailed;
            continue;
        }
        if (failuresInRow > 0) {
            failuresInRow = 0;
            if (++recoveries == kMaxRecoveries) return kStatusFailed;
        }
        if (length == 0) return kStatusDone;
        int32_t decision = OnProgress(total, done, length, block, target, userValue);
        if (decision == kStop) return kStatusFailed;
        // A write that falls short (a full disk) must not end as a whole download.
        if (decision != kConsumed && target->WriteData(block, length) != length)
            return kStatusFailed;
        done += length;
    }
}

int SNetwork::CopyLocalFile(SStream* target, const char* address) {
    if (!m_disk.FileExists(address)) return kStatusNotFound;
    SFile file(address, /*write=*/false, /*read=*/true);
    if (!file.IsOpen()) return kStatusNotFound;
    int size = file.GetSize();
    if (size <= 0) return kStatusNotFound;
    // A copy cut short (a full disk) must not end as a whole download.
    return target->CopyFrom(&file, -1) == size ? kStatusDone : kStatusFailed;
}
