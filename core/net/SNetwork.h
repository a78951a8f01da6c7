#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/disk/SDisk.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "platform/Forward.h"

// Fetches one resource over HTTP or HTTPS into a stream, with notifications for
// the start, the progress and the end that a subclass overrides. The transfer
// runs on the calling thread; callers that must not wait run it on a worker.
// One object serves one download at a time.
class SNetwork {
public:
    // Statuses given to OnEnd.
    static constexpr int kStatusDone = 0;
    static constexpr int kStatusBadArguments = 1; // no target stream, no address
    static constexpr int kStatusNoSession = 2;
    static constexpr int kStatusNotFound = 4; // neither an address that opened nor a local file
    static constexpr int kStatusFailed = 5;   // reading failed, or OnProgress stopped it

    // Decisions of OnProgress; any other value writes the block.
    static constexpr int kStop = 1;
    static constexpr int kConsumed = 2; // the override used the block: it is not written

    static constexpr int kBlockSize = 1024;
    static constexpr int kMaxFailuresInRow = 10;
    static constexpr int kMaxRecoveries = 5;
    static constexpr int kDefaultTimeout = 30000;

    SNetwork();
    virtual ~SNetwork();
    SNetwork(const SNetwork&) = delete;
    SNetwork& operator=(const SNetwork&) = delete;

    // Notifications, on the calling thread. The user value is the caller's,
    // handed through unchanged.
    // Called first by every download.
    virtual void OnBegin(uint64_t userValue, const char* address);
    // Called with each block that arrived; total is the announced length, 0 when
    // the server gave none, and done the bytes before this block. Answers kStop,
    // kConsumed, or anything else to write the block.
    virtual int32_t OnProgress(int64_t total, int64_t done, int length, const uint8_t* bytes,
                               SStream* target, uint64_t userValue);
    // Called last by every download, once.
    virtual void OnEnd(int status, uint64_t userValue);

    // Writes the resource at the target's position, in the order received. An
    // address that cannot be opened but names an existing local file copies that
    // file. True exactly when the status is kStatusDone; after kStatusFailed part
    // of the resource may be in the stream.
    bool Download(SStream* target, const char* address, uint64_t userValue);

    // How long opening, and then each read, waits for the server before it
    // fails; a read that fails is tried again.
    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
    // Bounds of each download for readers of outside answers, none by default:
    // a download fails (kStatusFailed) once the resource passes maxBytes, or once
    // it has taken milliseconds in all, however the server trickles it.
    void SetSizeLimit(int64_t maxBytes) { m_sizeLimit = maxBytes; }
    void SetTotalTimeout(int milliseconds) { m_totalTimeout = milliseconds; }
    // With secureOnly, every address a download asks, the first and each
    // redirect, is one IsSecureOrLoopbackAddress allows: any other fails the
    // download before its request is sent (kStatusNotFound), and no local file
    // is copied in its place.
    void SetSecureOnly(bool secureOnly) { m_secureOnly = secureOnly; }
    // Asked while a download waits, a few times a second: once it answers true
    // the download fails (kStatusFailed) without waiting for the server.
    void SetStopCheck(std::function<bool()> stopped) { m_stopped = std::move(stopped); }

private:
    // The status of a download from the address.
    int Fetch(SStream* target, const char* address, uint64_t userValue);
    // Reads the opened answer into the target.
    int Transfer(platform::HttpDownload& http, SStream* target, uint64_t userValue);
    // Copies a local file that the address names.
    int CopyLocalFile(SStream* target, const char* address);
    // How long the next wait may take: the time-out, cut to what is left of the
    // total time-out; 0 once that has passed.
    int GetWait() const;
    bool IsStopped() const;
    bool PassesSizeLimit(int64_t size) const { return m_sizeLimit > 0 && size > m_sizeLimit; }

    SDisk m_disk;
    SString m_userAgent;
    int m_timeout = kDefaultTimeout;
    int64_t m_sizeLimit = 0;
    int m_totalTimeout = 0;
    bool m_secureOnly = false;
    std::function<bool()> m_stopped;
    std::chrono::steady_clock::time_point m_deadline; // of the download running
};

// An address fetched only over an encrypted connection: "https://" and a host.
bool IsSecureAddress(const SString& address);
// A secure address, or plain http to the loopback only: "http://127.0.0.1",
// a port or not, then a path or nothing (tests serve over the loopback).
bool IsSecureOrLoopbackAddress(const SString& address);
