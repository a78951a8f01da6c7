#include "core/net/SNetwork.h"

#include <algorithm>
#include <string_view>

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
    m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_totalTimeout);
    OnBegin(userValue, address);
    int status = Fetch(target, address, userValue);
    OnEnd(status, userValue);
    return status == kStatusDone;
}

int SNetwork::Fetch(SStream* target, const char* address, uint64_t userValue) {
    if (!target || !address || !*address) return kStatusBadArguments;
    if (m_secureOnly && !IsSecureOrLoopbackAddress(SString(address))) return kStatusNotFound;
    platform::HttpDownload http;
    if (!http.IsReady()) return kStatusNoSession;
    if (m_secureOnly)
        http.SetAddressCheck(
            [](const char* url) { return IsSecureOrLoopbackAddress(SString(url)); });
    if (m_stopped) http.SetStopCheck(m_stopped);
    SString url(address);
    url.ToUtf8();
    if (!http.Open(url.GetText(), m_userAgent.GetText(), GetWait()))
        return m_secureOnly || IsStopped() ? kStatusNotFound : CopyLocalFile(target, address);
    return Transfer(http, target, userValue);
}

int SNetwork::Transfer(platform::HttpDownload& http, SStream* target, uint64_t userValue) {
    int64_t total = http.GetContentLength();
    if (total < 0) total = 0;
    if (PassesSizeLimit(total)) return kStatusFailed;
    int64_t done = 0;
    int failuresInRow = 0;
    int recoveries = 0;
    uint8_t block[kBlockSize];
    for (;;) {
        int length = 0;
        const int wait = GetWait();
        if (wait <= 0 || IsStopped()) return kStatusFailed;
        if (!http.Read(block, kBlockSize, &length, wait)) {
            if (++failuresInRow == kMaxFailuresInRow) return kStatusFailed;
            continue;
        }
        if (failuresInRow > 0) {
            failuresInRow = 0;
            if (++recoveries == kMaxRecoveries) return kStatusFailed;
        }
        if (length == 0) return kStatusDone;
        if (PassesSizeLimit(done + length)) return kStatusFailed;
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
    if (PassesSizeLimit(size)) return kStatusFailed;
    // A copy cut short (a full disk) must not end as a whole download.
    return target->CopyFrom(&file, -1) == size ? kStatusDone : kStatusFailed;
}

int SNetwork::GetWait() const {
    if (m_totalTimeout <= 0) return m_timeout;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
    return int(std::clamp<int64_t>(left.count(), 0, m_timeout));
}

bool SNetwork::IsStopped() const {
    return m_stopped && m_stopped();
}

bool IsSecureAddress(const SString& address) {
    constexpr std::string_view kSecureScheme = "https://";
    constexpr std::string_view kAuthorityEnds = "/?#\\";
    const std::string_view text(address.GetText(), size_t(address.GetLength()));
    if (!text.starts_with(kSecureScheme)) return false;
    // The host: the authority without its user part and port.
    std::string_view authority = text.substr(kSecureScheme.size());
    authority = authority.substr(0, authority.find_first_of(kAuthorityEnds));
    const size_t user = authority.rfind('@');
    if (user != std::string_view::npos) authority.remove_prefix(user + 1);
    return !authority.empty() && authority.front() != ':';
}

bool IsSecureOrLoopbackAddress(const SString& address) {
    constexpr std::string_view kLoopback = "http://127.0.0.1";
    if (IsSecureAddress(address)) return true;
    const std::string_view text(address.GetText(), size_t(address.GetLength()));
    if (!text.starts_with(kLoopback)) return false;
    // Only a port may follow the loopback host before the path.
    std::string_view rest = text.substr(kLoopback.size());
    if (rest.empty() || rest.front() == '/') return true;
    if (rest.front() != ':') return false;
    rest.remove_prefix(1);
    const std::string_view port = rest.substr(0, rest.find('/'));
    return !port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos;
}
